#pragma once
// The web client's files, served at "/" beside the API: read once from a folder when the server
// starts, each with its content type, a gzip copy when that is smaller, and a validator for
// revalidating caches. Only the names read at start are ever served, so no request can reach
// another file of the machine.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace drovik::server {

struct StaticReply {
  int status = 200;  // 200, 304, 404 or 405
  std::string content_type;
  std::string body;
  std::string content_encoding;  // "gzip" or empty
  std::string etag;
  std::string cache_control;
};

class StaticFiles {
 public:
  static constexpr std::size_t MAX_FILES = 256;
  static constexpr std::size_t MAX_TOTAL_BYTES = 128u << 20;

  // Reads every regular file under `folder`; null with `error` filled when the folder cannot be
  // read, holds no index.html, or is larger than the limits.
  static std::unique_ptr<StaticFiles> load(const std::string& folder, std::string& error);

  // True for the requests this serves: every GET or HEAD outside "/api/".
  static bool handles(std::string_view method, std::string_view target);

  // The reply for GET or HEAD of `target` ("/" is index.html; the query is ignored).
  // `accept_encoding` and `if_none_match` are the request's headers of those names.
  StaticReply get(std::string_view target, std::string_view accept_encoding,
                  std::string_view if_none_match) const;

  std::size_t size() const { return _files.size(); }

 private:
  struct File {
    std::string content_type;
    std::string plain;
    std::optional<std::string> gzipped;
    std::string etag;
  };
  std::map<std::string, File, std::less<>> _files;  // by path below the folder: "drovik.js"
};

// The Content-Type for a file name, by its extension.
std::string content_type_for(std::string_view name);

}  // namespace drovik::server
