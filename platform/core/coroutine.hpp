#pragma once
// The one place that reaches the coroutine library: libc++ before 14 only ships the
// experimental header, and the browser build uses libc++ 13.
#include <version>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <experimental/coroutine>
namespace drovik::coro {
template <class Promise = void>
using coroutine_handle = std::experimental::coroutine_handle<Promise>;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace drovik::coro
#else
#include <coroutine>
namespace drovik::coro {
template <class Promise = void>
using coroutine_handle = std::coroutine_handle<Promise>;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace drovik::coro
#endif
