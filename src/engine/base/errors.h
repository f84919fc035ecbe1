#pragma once
#include <stdexcept>
#include <string>

namespace engine {

/// A bad access: the engine's answer where C++ would have undefined behaviour. Callbacks, routine
/// steps, tweens and clicks catch these, log them and carry on.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// `->` on an empty or dead reference.
class NullReferenceError : public Error {
public:
    using Error::Error;
};

/// An index outside a container.
class IndexError : public Error {
public:
    using Error::Error;
};

/// A key that a dictionary does not hold.
class KeyError : public Error {
public:
    using Error::Error;
};

/// Text or data that does not have the expected form.
class FormatError : public Error {
public:
    using Error::Error;
};

/// A fault in a content file, with the file and the path inside it ("actors/zombie.json: /Model/scale").
class ContentError : public Error {
public:
    ContentError(std::string file, std::string path, const std::string& message)
        : Error(file + ": " + (path.empty() ? "/" : path) + ": " + message),
          file(std::move(file)),
          path(std::move(path)),
          message(message) {}
    std::string file;
    std::string path;
    std::string message;
};

/// Logs an exception that a callback threw, under the given context, and lets the caller go on.
void LogException(const std::exception& error, std::string_view context);

}  // namespace engine
