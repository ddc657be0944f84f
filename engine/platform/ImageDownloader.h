#pragma once
// Downloads of pictures from the web into textures (the promoted games'
// icons). libcurl's multi interface does the transfers; the frame loop calls
// poll() once per frame, so there are no threads and every result arrives on
// the main thread. Only http and https are fetched (redirects included).
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"

namespace engine {

struct DownloadLimits {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    std::size_t maxBytes = 8 * 1024 * 1024;  // a larger body is a data-processing error
    // A picture that decodes larger than this (a small file can declare a
    // huge one) is a data-processing error, refused before it is decoded
    // when its header tells the size (PNG, JPEG, GIF, BMP).
    int maxPixelSide = 4096;
    std::int64_t maxPixels = 4096 * 4096;
};

// A whole text body fetched over http(s), blocking (for worker threads).
struct TextResponse {
    bool ok = false;         // a 2xx answer whose body fitted the limits
    long status = 0;         // the HTTP status, 0 when none arrived
    std::string body;
    std::string error;       // what went wrong, empty when ok
};
TextResponse fetchText(const std::string& url, const DownloadLimits& limits);

// A decoded picture: RGBA32, row-major, width * 4 bytes per row, top row first.
struct DownloadedImage {
    int width = 0, height = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> pixels;
};

// A sprite of the whole picture, (0, 0) to its size in pixels, pivot at its
// centre; its native size is the picture's size.
Sprite makeSprite(const DownloadedImage& image, std::string name);

class ImageRequest {
public:
    enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

    const std::string& url() const { return url_; }
    bool isDone() const { return result_ != Result::InProgress; }
    Result result() const { return result_; }
    // What went wrong, empty on success: the transfer's error, or for a
    // protocol error the server's status line ("HTTP/1.1 404 Not Found").
    const std::string& error() const { return error_; }
    // The HTTP status of the response, 0 when none arrived.
    long responseCode() const { return responseCode_; }
    // The error of the picture part (decoding, size), empty otherwise.
    const std::string& downloadError() const { return downloadError_; }
    // The picture; empty unless the result is Success.
    const DownloadedImage& image() const { return image_; }

private:
    friend class ImageDownloader;
    std::string url_;
    Result result_ = Result::InProgress;
    std::string error_, downloadError_;
    long responseCode_ = 0;
    DownloadedImage image_;
};

// "Success", "ConnectionError", "ProtocolError", "DataProcessingError", "InProgress".
const char* toString(ImageRequest::Result r);

class ImageDownloader {
public:
    explicit ImageDownloader(DownloadLimits limits = {});
    ~ImageDownloader();  // requests still running end as connection errors
    ImageDownloader(const ImageDownloader&) = delete;
    ImageDownloader& operator=(const ImageDownloader&) = delete;

    // Starts a download. A web address that is not http(s) fails at once
    // (the request comes back done, as a connection error).
    std::shared_ptr<ImageRequest> get(const std::string& url);
    // Moves every transfer on without blocking and finishes those that ended.
    void poll();
    // Blocks up to ms for network activity, then polls (headless runs that
    // have no frame pacing of their own).
    void waitAndPoll(int ms);
    std::size_t inFlight() const { return transfers_.size(); }
    // For the requests started from now on.
    void setLimits(const DownloadLimits& limits) { limits_ = limits; }
    const DownloadLimits& limits() const { return limits_; }

private:
    struct Transfer;
    void finish(Transfer& t, int curlCode);

    DownloadLimits limits_;
    void* multi_ = nullptr;  // CURLM*
    std::map<void*, std::unique_ptr<Transfer>> transfers_;  // by CURL* handle
};

}  // namespace engine
