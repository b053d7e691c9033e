// HttpClient in the browser: Emscripten's fetch (the browser's own HTTP, with its gzip and TLS).
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "platform/net/detail/web_loop.hpp"
#include "platform/net/http_client.hpp"
#include "platform/net/url.hpp"

namespace drovik::net {

namespace {

bool header_safe(std::string_view text) {
  for (char c : text) {
    // The first offending character decides. Empty text passes, so request() tests for an empty
    // name itself, while an empty value is allowed.
    if (c == '\r' || c == '\n' || c == '\0') return false;
  }
  return true;
}

// Headers the browser sets itself and refuses from a page.
bool browser_owned(std::string_view name) {
  static constexpr std::string_view OWNED[] = {"host", "user-agent", "accept-encoding",
                                               "content-length", "connection"};
  for (std::string_view owned : OWNED) {
    if (owned.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) {
      // Setting bit 0x20 turns an ASCII capital into its small letter ('H' 0x48 becomes 'h' 0x68)
      // and leaves '-' (0x2D) as it is, because the bit is already set there. The names in OWNED
      // must therefore stay in lower case.
      same = owned[i] == static_cast<char>(name[i] | 0x20);
    }
    if (same) return true;
  }
  return false;
}

HttpHeaders unpack_headers(emscripten_fetch_t* fetch) {
  HttpHeaders headers;
  const std::size_t length = emscripten_fetch_get_response_headers_length(fetch);
  if (length == 0) return headers;
  // One byte more than the length, for the terminator that the C functions write and expect.
  std::string text(length + 1, '\0');
  emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
  char** pairs = emscripten_fetch_unpack_response_headers(text.c_str());
  if (pairs == nullptr) return headers;
  // Names and values alternate in the array, and a null pointer ends it. The strings are copied
  // because the array is freed below.
  for (char** p = pairs; p[0] != nullptr && p[1] != nullptr; p += 2) {
    std::string value = p[1];
    // The unpacker keeps the space after the colon and the line's ending.
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();
    // A value of nothing but spaces has no such position and becomes empty.
    const std::size_t start = value.find_first_not_of(' ');
    headers.emplace_back(p[0], start == std::string::npos ? std::string() : value.substr(start));
  }
  emscripten_fetch_free_unpacked_response_headers(pairs);
  return headers;
}

}  // namespace

namespace detail {

// One request from start to reply. The browser's callbacks find it by number in `live()`, so a
// reply that arrives after a cancel finds nothing and is dropped.
class HttpCall {
 public:
  HttpCall(EventLoop& loop, HttpCallback callback, std::size_t max_body)
      : _loop(loop), _callback(std::move(callback)), _max_body(max_body) {}

  // Holds a reference to each started call until finish() erases it, so a request goes on when the
  // caller drops its handle.
  static std::unordered_map<std::uint32_t, std::shared_ptr<HttpCall>>& live() {
    static std::unordered_map<std::uint32_t, std::shared_ptr<HttpCall>> calls;
    return calls;
  }

  void start(std::shared_ptr<HttpCall> self, HttpRequest request) {
    static std::uint32_t next_id = 0;
    // Numbers start at 1; 0 stays with calls that were never started and so are not in the list.
    _id = ++next_id;
    // Has to come before emscripten_fetch(), which may report a refused request before it returns:
    // on_done() must already find the call.
    live().emplace(_id, std::move(self));

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // The attributes were zeroed by the init call, so leaving the last byte unwritten keeps the
    // name terminated.
    std::strncpy(attr.requestMethod, request.method.c_str(), sizeof(attr.requestMethod) - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // Seconds to milliseconds, 12.0 giving 12000. A negative time is raised to 0 first, because
    // the field is unsigned.
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(0.0, request.timeout_seconds) * 1000);
    // Both outcomes share one handler because Emscripten also reports a 404 or 500 as an error,
    // though a reply did come; complete() tells them apart by status.
    attr.onsuccess = &HttpCall::on_done;
    attr.onerror = &HttpCall::on_done;
    attr.userData = reinterpret_cast<void*>(static_cast<std::uintptr_t>(_id));
    for (auto& [name, value] : request.headers) {
      if (browser_owned(name)) continue;
      _header_text.push_back(name);
      _header_text.push_back(value);
    }
    // Pointers are taken only once all the texts are stored: a growing vector moves its strings,
    // and pointers taken earlier could dangle. The list alternates names and values and ends with
    // a null.
    for (const std::string& text : _header_text) _header_list.push_back(text.c_str());
    _header_list.push_back(nullptr);
    attr.requestHeaders = _header_list.data();
    // Kept in the call, like the header texts, because the attributes hold only a pointer to it
    // and the request may outlast this function.
    _body = std::move(request.body);
    if (!_body.empty()) {
      attr.requestData = _body.data();
      attr.requestDataSize = _body.size();
    }
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, request.url.c_str());
    // A request the browser refuses at once has already been reported and closed.
    if (live().count(_id) != 0) _fetch = fetch;
  }

  void fail_later(std::string error) {
    auto callback = std::move(_callback);
    _callback = nullptr;
    post(_loop, [callback = std::move(callback), error = std::move(error)] {
      HttpResponse response;
      response.error = error;
      if (callback) callback(std::move(response));
    });
  }

  void cancel() {
    _callback = nullptr;
    finish();
  }

  bool pending() const { return static_cast<bool>(_callback); }

 private:
  static void on_done(emscripten_fetch_t* fetch) {
    // The user data is the number itself stored in a pointer, not an address, so it can be looked
    // up without touching a call that may be gone.
    const auto id = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(fetch->userData));
    auto found = live().find(id);
    if (found == live().end()) {
      emscripten_fetch_close(fetch);
      return;
    }
    // A reference of our own: finish() erases the one in the list, perhaps the last, while
    // complete() still uses the object afterwards.
    std::shared_ptr<HttpCall> call = found->second;
    // Set here as well because start() has not stored it yet when the browser reports from inside
    // emscripten_fetch().
    call->_fetch = fetch;
    call->complete(fetch);
  }

  void complete(emscripten_fetch_t* fetch) {
    HttpResponse response;
    // Status 0 means that no HTTP reply came. An oversized reply also leaves `response.status` at
    // 0, and its body is not copied.
    if (fetch->status == 0) {
      response.error = "no reply from " + std::string(fetch->url ? fetch->url : "");
    } else if (fetch->numBytes > _max_body) {
      response.error = "the reply is larger than " + std::to_string(_max_body) + " bytes";
    } else {
      response.status = fetch->status;
      if (fetch->data != nullptr) {
        // Body and headers are copied out now because the data belongs to the fetch, which
        // finish() closes.
        response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
      }
      response.headers = unpack_headers(fetch);
    }
    // Taken out of the object before finish(), so that the handler posted below owns all it needs
    // and does not refer to the call.
    auto callback = std::move(_callback);
    _callback = nullptr;
    finish();
    // The browser reports between frames; the owner hears of it from the frame loop.
    post(_loop, [callback = std::move(callback), response = std::move(response)]() mutable {
      if (callback) callback(std::move(response));
    });
  }

  // Gives the browser's request back (aborting it when still open) and leaves the live list.
  void finish() {
    if (_fetch != nullptr) {
      emscripten_fetch_close(_fetch);
      _fetch = nullptr;
    }
    live().erase(_id);  // may free this object: nothing after it
  }

  EventLoop& _loop;
  HttpCallback _callback;
  std::size_t _max_body;
  std::uint32_t _id = 0;
  emscripten_fetch_t* _fetch = nullptr;
  std::vector<std::string> _header_text;
  std::vector<const char*> _header_list;
  std::string _body;
};

}  // namespace detail

void HttpHandle::cancel() {
  if (_call) _call->cancel();
}

bool HttpHandle::pending() const {
  return _call && _call->pending();
}

HttpClient::HttpClient(EventLoop& loop) : _loop(loop) {}

HttpHandle HttpClient::request(HttpRequest settings, HttpCallback callback) {
  // The size limit is copied into the call, so changing it later affects only requests made after
  // that.
  auto call = std::make_shared<detail::HttpCall>(_loop, std::move(callback), _max_body_bytes);
  const auto url = parse_url(settings.url);
  std::string problem;
  if (!url || url->scheme == "ws" || url->scheme == "wss") {
    problem = "not an http address: " + settings.url;
  } else if (settings.method.empty() || settings.method.size() > 31) {
    problem = "unknown method: " + settings.method;
  }
  for (const auto& [name, value] : settings.headers) {
    // Only the first problem is kept: a bad address or method is reported ahead of a bad header.
    if (problem.empty() && (name.empty() || !header_safe(name) || !header_safe(value))) {
      problem = "malformed header: " + name;
    }
  }
  if (!problem.empty()) {
    call->fail_later(problem);
    return HttpHandle(call);
  }
  // `call` is passed as a copy for the live list, while the one here keeps the object alive
  // through start() even if the request ends at once.
  call->start(call, std::move(settings));
  return HttpHandle(call);
}

}  // namespace drovik::net
