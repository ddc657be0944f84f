#pragma once
// Frame times in fixed space: a histogram of log-spaced buckets (about 1 %
// apart, from 0.1 us to 10 s), so a run of any length costs the same memory
// and the median is read to within a bucket's width.
#include <array>
#include <cmath>
#include <cstdint>

class FrameTimeStats {
public:
    void add(double ms) {
        ++counts_[bucket(ms)];
        ++total_;
    }
    std::int64_t count() const { return total_; }
    // The median frame in ms (the middle of its bucket); 0 with no frames.
    double medianMs() const {
        if (total_ == 0) return 0;
        std::int64_t seen = 0;
        for (std::size_t i = 0; i < counts_.size(); ++i) {
            seen += counts_[i];
            if (2 * seen > total_) return lowerMs(i) * std::sqrt(kRatio);
        }
        return lowerMs(counts_.size() - 1);
    }

private:
    static constexpr double kMinMs = 1e-4;
    static constexpr double kRatio = 1.01;
    static constexpr std::size_t kBuckets = 1852;  // log(1e8) / log(1.01): up to 10 s

    static std::size_t bucket(double ms) {
        if (!(ms > kMinMs)) return 0;
        const double i = std::log(ms / kMinMs) / std::log(kRatio);
        return i >= double(kBuckets - 1) ? kBuckets - 1 : static_cast<std::size_t>(i);
    }
    static double lowerMs(std::size_t i) { return kMinMs * std::pow(kRatio, double(i)); }

    std::array<std::int64_t, kBuckets> counts_{};
    std::int64_t total_ = 0;
};
