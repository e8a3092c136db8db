#pragma once
// The outcome of loading a data file: ok, or a message that names the file.

#include <string>
#include <utility>

struct XmlLoadResult {
    bool ok = true;
    std::string message; // empty when ok

    explicit operator bool() const { return ok; }
    static XmlLoadResult Ok() { return {}; }
    static XmlLoadResult Fail(std::string text) { return {false, std::move(text)}; }
};
