// Boost.JSON's compiled part, for builds that take the library header-only (the browser's).
#include <boost/json/src.hpp>
