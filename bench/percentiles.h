#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// Nearest-rank percentiles of one sample, taken once sorted.
struct Percentiles
{
    explicit Percentiles(std::vector<double> values)
        : m_sorted(std::move(values))
    {
        std::sort(m_sorted.begin(), m_sorted.end());
    }

    // q in (0, 1]; 0 for an empty sample.
    double at(double q) const
    {
        if (m_sorted.empty())
            return 0;
        const size_t rank = size_t(q * double(m_sorted.size()) + 0.999999);
        return m_sorted[std::min(m_sorted.size() - 1, rank == 0 ? 0 : rank - 1)];
    }
    double max() const { return m_sorted.empty() ? 0 : m_sorted.back(); }

private:
    std::vector<double> m_sorted;
};
