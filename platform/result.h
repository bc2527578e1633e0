#pragma once
#include <optional>
#include <string>
#include <utility>

namespace drift {

/// What a fallible operation hands back: its value, or the message that says what went wrong (in
/// words a player or maintainer can act on: the file, the line, the reason). Everything that can
/// fail, except the parsers (which throw `ParseError`), returns one of these instead of printing.
template <typename T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}  // NOLINT(google-explicit-constructor): a value is a success
    static Result failure(std::string message) { return Result(Failed{std::move(message)}); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    /// The value; only when ok().
    T& value() { return *value_; }
    const T& value() const { return *value_; }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    /// Why it failed; empty when ok().
    const std::string& error() const { return error_; }

private:
    struct Failed {
        std::string message;
    };
    explicit Result(Failed failed) : error_(std::move(failed.message)) {}
    std::optional<T> value_;
    std::string error_;
};

/// The result of an operation that has no value: success, or the message that says why not.
class Status {
public:
    Status() = default;
    static Status failure(std::string message) { return Status(std::move(message)); }

    bool ok() const { return error_.empty(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

private:
    explicit Status(std::string message) : error_(message.empty() ? "failed" : std::move(message)) {}
    std::string error_;
};

}  // namespace drift
