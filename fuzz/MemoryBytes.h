// Bytes in memory for the targets that read through the command's line index.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "sources/LineIndex.h"

namespace TorvaneFuzz {

// `Content` read at any offset; a target may grow or cut it between steps.
class CMemoryBytes : public Torvane::Command::CRandomAccessBytes {
public:
    explicit CMemoryBytes(std::string content = std::string()) : Content(std::move(content)) {}

    std::size_t ReadAt(char* buffer, std::size_t length, std::uint64_t offset, int& error) override
    {
        error = 0;
        if (offset >= Content.size()) {
            return 0;
        }
        const std::size_t got = std::min<std::size_t>(length, Content.size() - static_cast<std::size_t>(offset));
        std::memcpy(buffer, Content.data() + offset, got);
        return got;
    }
    std::uint64_t Size(int& error) override
    {
        error = 0;
        return Content.size();
    }

    std::string Content;
};

} // namespace TorvaneFuzz
