#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Bad data in an asset, a save or a settings file: names the file and the place inside it (a JSON
// pointer such as /components/0/m_speed) and says what is wrong.
class DataError : public std::runtime_error {
public:
    DataError(std::string file, std::string path, const std::string& message)
        : std::runtime_error(Describe(file, path, message)), m_file(std::move(file)), m_path(std::move(path)),
          m_message(message) {}

    const std::string& File() const { return m_file; }
    const std::string& Path() const { return m_path; }
    // What is wrong, without the file or the place.
    const std::string& Message() const { return m_message; }
    // "<file> at <path>", or the file alone: how messages name a place in a file.
    static std::string Place(const std::string& file, const std::string& path) {
        return file + (path.empty() ? "" : " at " + path);
    }
    // What is wrong and where, without the file: for a message that names the file already.
    std::string Problem() const { return m_path.empty() ? m_message : "at " + m_path + ": " + m_message; }

private:
    static std::string Describe(const std::string& file, const std::string& path,
                                const std::string& message) {
        return Place(file, path) + ": " + message;
    }

    std::string m_file;
    std::string m_path;
    std::string m_message;
};

} // namespace engine
