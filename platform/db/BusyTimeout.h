#pragma once
// How long a connection waits for another one that holds the file's lock before it reports the
// file busy. Internal to the layer.

namespace platform::db {

constexpr int kBusyTimeoutMs = 5000;

}  // namespace platform::db
