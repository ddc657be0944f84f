/*
 * Fetches pictures without blocking through one libcurl multi handle, and text with a blocking
 * call. get() registers a Transfer and returns a request; poll() moves the transfers along and
 * hands completed ones to finish(), which checks status, byte count and picture size before
 * copying out RGBA pixels. Transfers advance only while poll() or waitAndPoll() is called. Both
 * paths share the scheme check and the transfer options, and count body bytes as they arrive.
 */
#include "engine/platform/ImageDownloader.h"

#include <SDL_image.h>
#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Surface.h"

namespace engine {
namespace {

// Reached from both get() and fetchText(); call_once keeps the libraries from being initialised
// twice, even when threads race here. It has to come before the first curl handle is made.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    });
}

std::string schemeOf(const std::string& url) {
    const std::size_t colon = url.find("://");
    if (colon == std::string::npos) return {};
    std::string s = url.substr(0, colon);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The size a picture declares in its header, before any decoding; nothing
// for a format not known here.
std::optional<std::pair<std::int64_t, std::int64_t>> declaredSize(const std::vector<std::uint8_t>& b) {
    // These readers do not check bounds, so each use below first tests that the buffer is long
    // enough. be16 of the bytes 04 00 is 1024, while le16 reads them as 4.
    auto be16 = [&](std::size_t i) { return (std::int64_t(b[i]) << 8) | b[i + 1]; };
    auto be32 = [&](std::size_t i) { return (be16(i) << 16) | be16(i + 2); };
    auto le16 = [&](std::size_t i) { return std::int64_t(b[i]) | (std::int64_t(b[i + 1]) << 8); };
    auto le32s = [&](std::size_t i) {
        return std::int64_t(std::int32_t(std::uint32_t(le16(i)) | (std::uint32_t(le16(i + 2)) << 16)));
    };
    static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Width and height follow the 8-byte signature and the 8 bytes of length and type that open
    // the first chunk.
    if (b.size() >= 24 && std::memcmp(b.data(), png, 8) == 0) return std::pair{be32(16), be32(20)};
    if (b.size() >= 10 && std::memcmp(b.data(), "GIF8", 4) == 0) return std::pair{le16(6), le16(8)};
    // BMP sizes are signed, and a negative height means rows stored top down, hence abs(). The
    // 64-bit type lets even the smallest 32-bit value be negated.
    if (b.size() >= 26 && b[0] == 'B' && b[1] == 'M') return std::pair{std::abs(le32s(18)), std::abs(le32s(22))};
    if (b.size() >= 4 && b[0] == 0xff && b[1] == 0xd8) {
        std::size_t i = 2;
        // Walks the JPEG segments from just after the start marker until a frame header turns up.
        // The furthest byte read is i + 8, which the condition keeps inside the buffer.
        while (i + 9 < b.size()) {
            if (b[i] != 0xff) return std::nullopt;
            const std::uint8_t marker = b[i + 1];
            // A second 0xff is padding before the marker, so step one byte and look again.
            if (marker == 0xff) {
                ++i;
                continue;
            }
            // C0 to CF are frame headers except C4, C8 and CC, which have other uses. In a frame
            // header the height comes before the width, at offsets 5 and 7.
            const bool sof = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
            if (sof) return std::pair{be16(i + 7), be16(i + 5)};
            // The segment length counts its own two bytes but not the marker. A segment at 2 with
            // length 16 puts the next at 20. Even a length of 0 advances by 2, so the loop ends.
            i += 2 + static_cast<std::size_t>(be16(i + 2));
        }
    }
    return std::nullopt;
}

// The sides are tested before the product, so w * h is formed only from sides already within
// maxPixelSide.
bool fitsLimits(std::int64_t w, std::int64_t h, const DownloadLimits& limits) {
    return w > 0 && h > 0 && w <= limits.maxPixelSide && h <= limits.maxPixelSide && w * h <= limits.maxPixels;
}

// What every transfer shares: http(s) only, redirects included, the limits.
void setTransferOptions(CURL* e, const std::string& url, const DownloadLimits& limits) {
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    // Lets libcurl refuse a response whose declared length is too big. A body sent without a
    // length is caught by the byte count in the write callbacks.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "sticker-rooms");
}

std::string trimLine(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

}  // namespace

const char* toString(ImageRequest::Result r) {
    switch (r) {
        case ImageRequest::Result::InProgress: return "InProgress";
        case ImageRequest::Result::Success: return "Success";
        case ImageRequest::Result::ConnectionError: return "ConnectionError";
        case ImageRequest::Result::ProtocolError: return "ProtocolError";
        case ImageRequest::Result::DataProcessingError: return "DataProcessingError";
    }
    return "?";
}

Sprite makeSprite(const DownloadedImage& image, std::string name) {
    auto s = std::make_shared<SpriteData>();
    s->name = std::move(name);
    s->kind = SpriteData::Kind::Texture;
    s->size = {static_cast<float>(image.width), static_cast<float>(image.height)};
    s->pivot = {0.5f, 0.5f};
    s->pixelWidth = image.width;
    s->pixelHeight = image.height;
    // The aliasing constructor points at the first pixel byte but shares ownership of the whole
    // vector, so the sprite keeps the pixels alive after the DownloadedImage is gone.
    if (image.pixels) s->pixels = std::shared_ptr<const void>(image.pixels, image.pixels->data());
    return s;
}

// State of one running download. libcurl holds raw pointers to this object and its errorBuffer, so
// it must stay at one address until the handle is done.
struct ImageDownloader::Transfer {
    CURL* easy = nullptr;
    std::shared_ptr<ImageRequest> request;
    std::vector<std::uint8_t> body;
    std::string statusLine;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    static std::size_t onBody(char* data, std::size_t size, std::size_t n, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const std::size_t bytes = size * n;
        // A total equal to the limit is accepted. With a limit of 1000 and 900 bytes held, a chunk
        // of 100 fits and one of 200 aborts. The flag lets finish() tell this abort from a network
        // failure.
        if (t->body.size() + bytes > t->maxBytes) {
            t->tooLarge = true;
            return 0;  // aborts the transfer
        }
        t->body.insert(t->body.end(), data, data + bytes);
        return bytes;
    }
    // libcurl passes one header line per call, without a terminating null. Later status lines
    // overwrite earlier ones, so after a redirect the final response's line remains.
    static std::size_t onHeader(char* data, std::size_t size, std::size_t n, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const std::size_t bytes = size * n;
        // Each response of a redirect chain starts with its status line.
        if (bytes >= 5 && std::memcmp(data, "HTTP/", 5) == 0) t->statusLine = trimLine(std::string(data, bytes));
        return bytes;
    }
};

// libcurl is opened with the first download, not at start-up.
ImageDownloader::ImageDownloader(DownloadLimits limits) : limits_(limits) {}

// Handles leave the multi handle before they are cleaned up, and the multi handle goes last.
// Callers may still hold the requests, so unfinished ones are given an error here.
ImageDownloader::~ImageDownloader() {
    for (auto& [easy, t] : transfers_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
        curl_easy_cleanup(t->easy);
        t->request->result_ = ImageRequest::Result::ConnectionError;
        t->request->error_ = "Request aborted";
    }
    transfers_.clear();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// Returns a request in every case; refusals and start failures already carry their error, the
// others are completed by a later poll(). No network work is driven here.
std::shared_ptr<ImageRequest> ImageDownloader::get(const std::string& url) {
    auto request = std::make_shared<ImageRequest>();
    request->url_ = url;
    const std::string scheme = schemeOf(url);
    if (scheme != "http" && scheme != "https") {
        request->result_ = ImageRequest::Result::ConnectionError;
        request->error_ = "Unsupported protocol";
        log::warning(fmt::format("Download refused (only http and https): {}", url));
        return request;
    }
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->maxBytes = limits_.maxBytes;
    // Created on the first accepted URL and reused, so later downloads can share its open
    // connections.
    if (!multi_) {
        globalInit();
        multi_ = curl_multi_init();
    }
    t->easy = curl_easy_init();
    if (!t->easy || !multi_) {
        request->result_ = ImageRequest::Result::ConnectionError;
        request->error_ = "Cannot start a transfer";
        if (t->easy) curl_easy_cleanup(t->easy);
        return request;
    }
    CURL* e = t->easy;
    setTransferOptions(e, url, limits_);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
        request->result_ = ImageRequest::Result::ConnectionError;
        request->error_ = "Cannot start a transfer";
        // The easy handle is a plain C handle and must be released by hand on this path, while the
        // Transfer is freed by its unique_ptr.
        curl_easy_cleanup(e);
        return request;
    }
    // Moving the unique_ptr leaves the Transfer where it is, so the pointers given to libcurl
    // above stay valid.
    transfers_.emplace(e, std::move(t));
    return request;
}

void ImageDownloader::poll() {
    if (!multi_ || transfers_.empty()) return;
    auto* m = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(m, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* e = msg->easy_handle;
        // Copied out now because the message does not survive curl_multi_remove_handle().
        const int code = msg->data.result;
        auto it = transfers_.find(e);
        curl_multi_remove_handle(m, e);
        if (it != transfers_.end()) {
            // Has to run before curl_easy_cleanup(), as it reads the response code from the
            // handle.
            finish(*it->second, code);
            transfers_.erase(it);
        }
        curl_easy_cleanup(e);
    }
}

// Sleeps until there is network activity or ms have passed. With no transfers it skips the wait,
// as curl_multi_poll() would otherwise sleep the full time for nothing.
void ImageDownloader::waitAndPoll(int ms) {
    if (multi_ && !transfers_.empty()) curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, ms, nullptr);
    poll();
}

// The order of the tests decides which error is reported. The HTTP status comes first, so an
// oversized 404 page is a ProtocolError; the size test precedes the curl code, because an abort
// from onBody also shows up as a curl error. For data errors error_ is a fixed text and
// downloadError_ holds the cause.
void ImageDownloader::finish(Transfer& t, int curlCode) {
    ImageRequest& r = *t.request;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.responseCode_ = status;
    using Result = ImageRequest::Result;

    if (status >= 400) {
        // The server answered with an error; its body is not ours to read.
        r.result_ = Result::ProtocolError;
        r.error_ = t.statusLine.empty() ? fmt::format("HTTP {}", status) : t.statusLine;
        return;
    }
    if (t.tooLarge || curlCode == CURLE_FILESIZE_EXCEEDED) {
        r.result_ = Result::DataProcessingError;
        r.error_ = "Data processing error";
        r.downloadError_ = fmt::format("Response larger than {} bytes", limits_.maxBytes);
        return;
    }
    if (curlCode != CURLE_OK) {
        r.result_ = Result::ConnectionError;
        // The buffer has the more specific message but can be empty, so the general text for the
        // code stands in.
        r.error_ = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(static_cast<CURLcode>(curlCode));
        return;
    }
    // A small compressed file can declare an enormous picture, so the header is checked before
    // memory is spent on decoding. 30000 x 30000 pixels would need 3.6 GB as RGBA. Formats
    // declaredSize() does not know pass through to the check after decoding.
    if (auto size = declaredSize(t.body); size && !fitsLimits(size->first, size->second, limits_)) {
        r.result_ = Result::DataProcessingError;
        r.error_ = "Data processing error";
        r.downloadError_ = fmt::format("Picture of {} x {} pixels is larger than allowed", size->first, size->second);
        return;
    }
    // The stream reads straight from t.body without copying it, so the body must outlive the
    // decode; the 1 makes SDL_image close the stream.
    SurfacePtr decoded(IMG_Load_RW(SDL_RWFromConstMem(t.body.data(), static_cast<int>(t.body.size())), 1));
    SurfacePtr rgba = toRgba(decoded.get());
    if (!rgba) {
        r.result_ = Result::DataProcessingError;
        r.error_ = "Data processing error";
        r.downloadError_ = fmt::format("Not an image ({} bytes): {}", t.body.size(), IMG_GetError());
        return;
    }
    if (!fitsLimits(rgba->w, rgba->h, limits_)) {
        r.result_ = Result::DataProcessingError;
        r.error_ = "Data processing error";
        r.downloadError_ = fmt::format("Picture of {} x {} pixels is larger than allowed", rgba->w, rgba->h);
        return;
    }
    auto pixels = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    // Surface rows can be padded, so they are copied one at a time into a buffer without gaps. At
    // width 3 and a pitch of 16, 12 bytes are taken from each row.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(pixels->data() + static_cast<std::size_t>(y) * rgba->w * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, static_cast<std::size_t>(rgba->w) * 4);
    r.image_ = DownloadedImage{rgba->w, rgba->h, std::move(pixels)};
    r.result_ = Result::Success;
}

}  // namespace engine

namespace engine {

namespace {
struct TextSink {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    static std::size_t onBody(char* data, std::size_t size, std::size_t n, void* self) {
        auto* t = static_cast<TextSink*>(self);
        const std::size_t bytes = size * n;
        if (t->body.size() + bytes > t->maxBytes) {
            t->tooLarge = true;
            return 0;
        }
        t->body.append(data, bytes);
        return bytes;
    }
};
}  // namespace

// Blocks the calling thread until the transfer ends or times out, and uses no ImageDownloader. The
// body is handed over only on success; a partial one is dropped. The sink and error buffer can
// live on the stack because the handle is cleaned up before they go.
TextResponse fetchText(const std::string& url, const DownloadLimits& limits) {
    globalInit();
    TextResponse out;
    const std::string scheme = schemeOf(url);
    if (scheme != "http" && scheme != "https") {
        out.error = "Unsupported protocol (only http and https)";
        return out;
    }
    CURL* e = curl_easy_init();
    if (!e) {
        out.error = "Cannot start a transfer";
        return out;
    }
    TextSink sink;
    sink.maxBytes = limits.maxBytes;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    setTransferOptions(e, url, limits);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &TextSink::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer);
    const CURLcode code = curl_easy_perform(e);
    // The status has to be read before the cleanup frees the handle. It stays 0 when no response
    // arrived, and the curl code then supplies the error.
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &out.status);
    curl_easy_cleanup(e);
    if (out.status >= 400) {
        out.error = fmt::format("HTTP {}", out.status);
    } else if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        out.error = fmt::format("Response larger than {} bytes", limits.maxBytes);
    } else if (code != CURLE_OK) {
        out.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    } else {
        out.ok = true;
        out.body = std::move(sink.body);
    }
    return out;
}

}  // namespace engine
