#pragma once

#include "network/step/ThreadPool.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace integrate {

// Work over node ranges in fixed blocks, spread over the mesh's pool of
// threads (its stepper's: one pool per mesh). Each thread takes a contiguous
// run of whole blocks, possibly none; a sum is formed per block and the block
// sums are added in block order, so that every thread count gives the same bits.
class Blocks {
public:
    static constexpr std::int32_t kBlockNodes = 256;

    // `count` nodes in blocks of `blockNodes` on `pool`'s threads; the pool
    // outlives the work.
    void Prepare(std::int32_t count, step::ThreadPool& pool, std::int32_t blockNodes = kBlockNodes);
    std::int32_t Count() const { return m_count; }
    std::int32_t BlockNodes() const { return m_blockNodes; }
    step::ThreadPool& Pool() const { return *m_pool; }
    int Threads() const { return m_pool->Threads(); }

    // body(first, end) over every block.
    template <class Body> void ForEach(Body body) {
        auto job = [&](int t) {
            for (std::int32_t b = FirstBlock(t); b < FirstBlock(t + 1); ++b) {
                body(b * m_blockNodes, std::min(m_count, (b + 1) * m_blockNodes));
            }
        };
        m_pool->Run(job);
    }

    // body(first, end) over [0, total) in one even run per thread.
    template <class Body> void ForRuns(std::int32_t total, Body body) {
        auto job = [&](int t) {
            const auto threads = static_cast<std::int64_t>(Threads());
            body(static_cast<std::int32_t>(total * std::int64_t{t} / threads),
                 static_cast<std::int32_t>(total * std::int64_t{t + 1} / threads));
        };
        m_pool->Run(job);
    }

    // The sum over blocks of part(first, end), added in block order.
    template <class Part> double Sum(Part part) {
        ForEach([&](std::int32_t first, std::int32_t end) {
            m_partial[static_cast<std::size_t>(first / m_blockNodes)] = part(first, end);
        });
        double sum = 0.0;
        for (const double p : m_partial) {
            sum += p;
        }
        return sum;
    }

    // Two sums at once, each in block order.
    template <class Part> std::pair<double, double> Sum2(Part part) {
        ForEach([&](std::int32_t first, std::int32_t end) {
            const auto [a, b] = part(first, end);
            m_partial[static_cast<std::size_t>(first / m_blockNodes)] = a;
            m_partial2[static_cast<std::size_t>(first / m_blockNodes)] = b;
        });
        double a = 0.0;
        double b = 0.0;
        for (std::size_t i = 0; i < m_partial.size(); ++i) {
            a += m_partial[i];
            b += m_partial2[i];
        }
        return {a, b};
    }

private:
    std::int32_t FirstBlock(int t) const {
        return static_cast<std::int32_t>(std::int64_t{m_blocks} * t / Threads());
    }

    std::int32_t m_count = 0;
    std::int32_t m_blockNodes = kBlockNodes;
    std::int32_t m_blocks = 0;
    step::ThreadPool* m_pool = nullptr;
    std::vector<double> m_partial;
    std::vector<double> m_partial2;
};

} // namespace integrate
