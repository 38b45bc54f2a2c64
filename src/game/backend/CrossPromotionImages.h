#pragma once
// The downloaded-picture cache: one file per picture in the data folder, downloaded once and then
// read from disk. A file of more than 100 bytes counts as a cached picture; a shorter one is
// downloaded again.
//
// File names come from a digest of the picture's address (SHA-256 in hex, plus the address's
// file extension when it is a short alphanumeric one), so no part of a server-supplied address
// ever becomes a path, and two addresses never share a file. GetImage refuses a file name with a
// separator, ".", ".." or nothing in it. Downloads use http or https only; a failed download
// calls nothing back.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace plat {
class HttpClient;
class HttpCall;
}  // namespace plat

class ImagebufferManager : public eng::Component {
 public:
  static constexpr size_t kValidAbove = 100;
  static constexpr double kTimeoutSeconds = 30;

  using ImageCallback = std::function<void(const std::string& localPath)>;

  ImagebufferManager(plat::HttpClient& http, std::filesystem::path folder);
  ~ImagebufferManager() override;

  // Calls callBack with the local path of the cached picture, at once when it is on disk, else
  // once the download has been written.
  void GetImage(ImageCallback callBack, const std::string& url, const std::string& filename);

  // The cache file name of an address.
  static std::string FileNameFor(const std::string& url);
  // A plain file name: not empty, not "." or "..", no separator, no control character.
  static bool IsSafeFileName(const std::string& name);

  // Finishes the downloads that are done; run every frame.
  void Update() override { Poll(); }
  void Poll();
  size_t PendingCount() const { return pending_.size(); }
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  struct Download {
    std::shared_ptr<plat::HttpCall> call;
    std::filesystem::path path;
    std::string url;
    ImageCallback callBack;
  };
  void Finish(Download& d);

  plat::HttpClient& http_;
  std::filesystem::path folder_;
  std::vector<Download> pending_;
};
