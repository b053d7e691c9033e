/*
 * Loads a folder of files into memory once and answers requests from that copy. StaticFiles::load
 * walks the folder and stores the regular files under their relative paths, with a type, an ETag
 * and perhaps a gzip copy. StaticFiles::get cuts a request target down to such a path, looks it up
 * and picks between a 404, a 304, the packed body and the plain one. After load nothing is read
 * from disk, so a changed file shows up with the next load.
 */
#include "server/api/static_files.hpp"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace drovik::server {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view NO_CACHE = "no-cache";  // keep, but ask whether it changed first

struct TypeOf {
  std::string_view extension;
  std::string_view type;
  // False for formats that are compressed already, where gzip would gain little.
  bool compress;
};

constexpr std::array<TypeOf, 11> TYPES{{
    {".html", "text/html; charset=utf-8", true},
    {".js", "text/javascript; charset=utf-8", true},
    {".wasm", "application/wasm", true},
    {".data", "application/octet-stream", true},
    {".json", "application/json", true},
    {".webmanifest", "application/manifest+json", true},
    {".css", "text/css; charset=utf-8", true},
    {".txt", "text/plain; charset=utf-8", true},
    {".png", "image/png", false},
    {".ogg", "audio/ogg", false},
    {".ttf", "font/ttf", true},
}};

// Returns a pointer into TYPES, or null for an unlisted ending. The name must be longer than the
// extension, so a bare ".js" has no type.
const TypeOf* type_of(std::string_view name) {
  for (const TypeOf& t : TYPES) {
    if (name.size() > t.extension.size() && name.ends_with(t.extension)) return &t;
  }
  return nullptr;
}

std::optional<std::string> gzip(const std::string& data) {
  z_stream z{};
  // 15 + 16: a gzip wrapper rather than zlib's own.
  if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
  // deflateBound gives the worst-case size for the settings just made, so one deflate call with
  // Z_FINISH has room for the whole stream.
  std::string out(deflateBound(&z, data.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  // The narrowing loses nothing: load stops at MAX_TOTAL_BYTES before it packs a file.
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (result != Z_STREAM_END) return std::nullopt;
  return out;
}

// A weak validator from the content: FNV-1a over the bytes, with the size.
std::string etag_of(const std::string& data) {
  std::uint64_t hash = 1469598103934665603ULL;
  for (unsigned char c : data) {
    hash ^= c;
    hash *= 1099511628211ULL;
  }
  std::ostringstream text;
  // std::hex stays in force for the size too: a 255-byte file's tag ends in "-ff".
  text << "\"" << std::hex << hash << "-" << data.size() << "\"";
  return text.str();
}

bool accepts_gzip(std::string_view header) {
  // "gzip" as one of the listed codings, unless it is given a weight of zero ("gzip;q=0").
  std::size_t at = 0;
  while (at < header.size()) {
    std::size_t end = header.find(',', at);
    // Without a further comma the item runs to the end, and the next start lies past it, which
    // ends the loop.
    if (end == std::string_view::npos) end = header.size();
    std::string_view item = header.substr(at, end - at);
    at = end + 1;
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    const std::string_view coding = item.substr(0, item.find_first_of(" ;"));
    if (coding != "gzip" && coding != "*") continue;
    const std::size_t q = item.find("q=");
    if (q == std::string_view::npos) return true;
    // strtod needs a terminated string, hence the copy. Five characters hold the longest weight
    // HTTP allows, such as "0.001".
    const std::string weight(item.substr(q + 2, 5));
    return std::strtod(weight.c_str(), nullptr) > 0.0;
  }
  return false;
}

bool etag_matches(std::string_view header, const std::string& etag) {
  if (header == "*") return true;
  // A plain search covers a list of tags and a "W/" prefix alike. The tag includes its quotes, so
  // it cannot match inside a longer one.
  return header.find(etag) != std::string_view::npos;
}

}  // namespace

std::string content_type_for(std::string_view name) {
  const TypeOf* t = type_of(name);
  return t ? std::string(t->type) : "application/octet-stream";
}

std::unique_ptr<StaticFiles> StaticFiles::load(const std::string& folder, std::string& error) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    error = "no folder " + folder;
    return nullptr;
  }
  auto files = std::unique_ptr<StaticFiles>(new StaticFiles());
  std::size_t total = 0;
  // The error_code forms keep the walk from throwing. A failed step ends the loop, and the check
  // of ec after it tells that from a finished walk.
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    // The generic form uses forward slashes, as request paths do: "assets/card.png".
    const std::string name = fs::relative(it->path(), folder, ec).generic_string();
    if (ec) break;
    if (files->_files.size() >= MAX_FILES) {
      error = folder + " holds more than " + std::to_string(MAX_FILES) + " files";
      return nullptr;
    }
    std::ifstream in(it->path(), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    // The stream tested is the input. An empty file sets the fail bit of content, not of in, so it
    // still loads.
    if (!in) {
      error = "cannot read " + it->path().string();
      return nullptr;
    }
    File file;
    file.plain = std::move(content).str();
    total += file.plain.size();
    // The plain bytes alone count here; gzip copies take memory on top of the limit.
    if (total > MAX_TOTAL_BYTES) {
      error = folder + " holds more than " + std::to_string(MAX_TOTAL_BYTES >> 20) + " MiB";
      return nullptr;
    }
    file.content_type = content_type_for(name);
    const TypeOf* type = type_of(name);
    if (type && type->compress) {
      auto packed = gzip(file.plain);
      if (packed && packed->size() < file.plain.size()) file.gzipped = std::move(packed);
    }
    file.etag = etag_of(file.plain);
    files->_files.emplace(name, std::move(file));
  }
  if (ec) {
    error = "cannot read " + folder + ": " + ec.message();
    return nullptr;
  }
  // get answers "/" with this entry, so a folder without it is refused at start.
  if (files->_files.find("index.html") == files->_files.end()) {
    error = folder + " has no index.html";
    return nullptr;
  }
  return files;
}

bool StaticFiles::handles(std::string_view method, std::string_view target) {
  if (target.starts_with("/api/") || target == "/api") return false;
  return method == "GET" || method == "HEAD";
}

StaticReply StaticFiles::get(std::string_view target, std::string_view accept_encoding,
                             std::string_view if_none_match) const {
  StaticReply reply;
  // "/?v=2" becomes "/", then an empty path, then index.html. Nothing is percent-decoded, so a
  // name with a space is not found under "%20".
  std::string_view path = target.substr(0, target.find_first_of("?#"));
  if (path.starts_with("/")) path.remove_prefix(1);
  if (path.empty()) path = "index.html";
  const auto found = _files.find(path);
  if (found == _files.end()) {
    reply.status = 404;
    reply.content_type = "text/plain; charset=utf-8";
    reply.body = "Not found.\n";
    return reply;
  }
  const File& file = found->second;
  reply.content_type = file.content_type;
  reply.etag = file.etag;
  reply.cache_control = std::string(NO_CACHE);
  // Tested after the type, tag and cache header are set, so a 304 carries them too, with an empty
  // body.
  if (!if_none_match.empty() && etag_matches(if_none_match, file.etag)) {
    reply.status = 304;
    return reply;
  }
  if (file.gzipped && accepts_gzip(accept_encoding)) {
    reply.body = *file.gzipped;
    reply.content_encoding = "gzip";
  } else {
    reply.body = file.plain;
  }
  return reply;
}

}  // namespace drovik::server
