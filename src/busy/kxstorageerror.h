#pragma once

#include <stdexcept>
#include <string>

// Raised by the storage component: a rejected item name, stored data that cannot be
// inflated, a resource that cannot be read, a file that cannot be written.
class EkxStorageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
