/*
 * Serves pictures from a local folder and fetches the missing ones over HTTP. GetImage checks the
 * file name, then answers at once from disk or adds a download to pending_; Poll later takes the
 * finished entries out and hands each to Finish, which writes the file before calling back. A
 * picture therefore reaches its callback only after a complete write, and a request that is
 * refused or fails ends in a log line or an error report alone.
 */
#include "game/backend/CrossPromotionImages.h"

#include <openssl/evp.h>

#include <cctype>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/save/AtomicFile.h"
#include "game/backend/AccountLinks.h"
#include "platform/http/HttpClient.h"

namespace {

std::string Sha256Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // EVP_Digest returns 1 on success and sets length to 32 for SHA-256, so the result is 64
  // characters long.
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    // High half first, so the byte 0x3F becomes "3f".
    out.push_back(hex[digest[i] >> 4]);
    out.push_back(hex[digest[i] & 15]);
  }
  return out;
}

// The lower-case extension of the address's last path segment when it is 1 to 5 letters or
// digits; empty otherwise.
std::string Extension(const std::string& url) {
  // The query and fragment go first, because they may hold dots and slashes of their own:
  // "a/b.PNG?v=1.2" gives "png".
  std::string path = url.substr(0, url.find_first_of("?#"));
  size_t slash = path.find_last_of('/');
  std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = last.find_last_of('.');
  if (dot == std::string::npos || dot + 1 >= last.size()) return {};
  std::string ext = last.substr(dot + 1);
  if (ext.size() > 5) return {};
  for (char& c : ext) {
    // The cast matters: a negative char passed to isalnum or tolower is undefined behaviour.
    if (!std::isalnum(static_cast<unsigned char>(c))) return {};
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return ext;
}

bool IsHttpAddress(const std::string& url) {
  auto starts = [&](const char* p) {
    size_t n = std::char_traits<char>::length(p);
    if (url.size() <= n) return false;
    for (size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    return true;
  };
  return starts("https://") || starts("http://");
}

void Report(const std::string& message) {
  Seam<AccountLinks>().Report(ZarqErrorManager::ErrorTitle::SaveFileStore, "ImagebufferManager / " + message);
}

}  // namespace

ImagebufferManager::ImagebufferManager(plat::HttpClient& http, std::filesystem::path folder)
    : http_(http), folder_(std::move(folder)) {}

ImagebufferManager::~ImagebufferManager() {
  // A call is shared, so other holders may outlive this object; failing it lets them see it as
  // cancelled.
  for (auto& d : pending_)
    if (d.call && !d.call->isDone()) d.call->fail(plat::HttpState::Cancelled, "picture cache destroyed");
}

std::string ImagebufferManager::FileNameFor(const std::string& url) {
  std::string ext = Extension(url);
  return Sha256Hex(url) + (ext.empty() ? "" : "." + ext);
}

bool ImagebufferManager::IsSafeFileName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
  return true;
}

void ImagebufferManager::GetImage(ImageCallback callBack, const std::string& url, const std::string& filename) {
  if (!IsSafeFileName(filename)) {
    Report("GetImage / refused the file name \"" + filename + "\"");
    return;
  }
  std::filesystem::path localPath = folder_ / filename;
  std::error_code ec;
  // These overloads set ec instead of throwing. On failure file_size returns the largest value,
  // which would pass the size test, so ec is tested last.
  if (std::filesystem::is_regular_file(localPath, ec) && std::filesystem::file_size(localPath, ec) > kValidAbove &&
      !ec) {
    if (callBack) callBack(localPath.string());
    return;
  }
  if (!IsHttpAddress(url)) {
    Report("GetImage / not an http or https address: \"" + url + "\"");
    return;
  }
  eng::LogInfo("account", "url = " + url);
  pending_.push_back(Download{http_.get(url, kTimeoutSeconds), localPath, url, std::move(callBack)});
}

void ImagebufferManager::Poll() {
  if (pending_.empty()) return;
  // Finished downloads are taken out before their callbacks run, which may ask for more.
  std::vector<Download> done;
  for (auto it = pending_.begin(); it != pending_.end();) {
    // erase already returns the next entry, so the iterator advances only when nothing was
    // removed.
    if (it->call->isDone()) {
      done.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& d : done) Finish(d);
}

void ImagebufferManager::Finish(Download& d) {
  if (!d.call->succeeded()) {
    eng::LogInfo("account", "ImagebufferManager / download failed: " + d.url + " (" + plat::toString(d.call->state()) +
                                " " + std::to_string(d.call->statusCode()) + ")");
    return;
  }
  try {
    std::filesystem::create_directories(d.path.parent_path());
    eng::writeFileAtomic(d.path, d.call->text());
  } catch (const std::exception& e) {
    Report(std::string("GetImage / the picture could not be written: ") + e.what());
    return;
  }
  // Called outside the try block, so an exception thrown by the callback is not reported as a
  // failed write.
  if (d.callBack) d.callBack(d.path.string());
}
