#pragma once
// File attributes with the values the system tests for. Read-only means the user may not write
// the file (or its owner-write permission is off, which holds even for an all-powerful user);
// hidden means the name starts with "."; the system attribute is never set.

#include <QString>
#include <cstdint>

namespace platform::io {

constexpr uint32_t FILE_ATTRIBUTE_READONLY = 0x01;
constexpr uint32_t FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr uint32_t FILE_ATTRIBUTE_SYSTEM = 0x04;
constexpr uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;  // a plain file with none of the others
constexpr uint32_t INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// The attributes of the file or folder at path ("\" accepted); INVALID_FILE_ATTRIBUTES when it
// does not exist.
uint32_t FileAttributes(const QString& path);

}  // namespace platform::io
