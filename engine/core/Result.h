#pragma once

#include <cassert>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace engine {

// How a call that can fail says so: it returns a Result<T>, which holds either the value or an error
// text saying what went wrong (in words a log line or the player can show). A call that returns nothing
// on success returns an Outcome (Result<void>). Names follow std::expected (not in our C++20 library),
// so that moving to it later is a rename: has_value() and an explicit bool, value(), * and ->, error(),
// value_or(); an error is made with Unexpected. docs/errors.md says when to use which shape of failure.
//
//     Result<Json> parsed = ParseJsonText(text);
//     if (!parsed) {
//         return Unexpected(parsed.error());
//     }
//
// A wrong access is a programmer's error: value() on an error throws BadResultAccess (with the error
// text, as std::expected throws); *, -> and error() assert in a debug build and, in a release one,
// * and -> throw as value() does while error() on a success gives an empty text.

// The error side of a Result, as std::unexpected: return Unexpected("the folder does not exist").
class Unexpected {
public:
    explicit Unexpected(std::string error) : m_error(std::move(error)) {}

    const std::string& error() const& { return m_error; }
    std::string&& error() && { return std::move(m_error); }

private:
    std::string m_error;
};

// Thrown by value() on a Result that holds an error.
class BadResultAccess : public std::logic_error {
public:
    explicit BadResultAccess(const std::string& error)
        : std::logic_error("a failed result was read as a value: " + error) {}
};

template <typename T> class Result;

namespace detail {
// What a Result<T> is made from as a success: anything a T can be made of but a Result or an error.
template <typename U, typename T>
concept SuccessFor = std::is_constructible_v<T, U> && !std::is_same_v<std::remove_cvref_t<U>, Result<T>> &&
                     !std::is_same_v<std::remove_cvref_t<U>, Unexpected>;

inline const std::string& NoError() {
    static const std::string none;
    return none;
}
} // namespace detail

template <typename T> class [[nodiscard]] Result {
    static_assert(!std::is_reference_v<T> && !std::is_same_v<std::remove_cv_t<T>, Unexpected>,
                  "a Result holds a plain value");

public:
    using value_type = T;

    // A success holding value (from anything T can be made of, implicitly when T converts from it).
    template <detail::SuccessFor<T> U = T>
    explicit(!std::is_convertible_v<U, T>) Result(U&& value)
        : m_state(std::in_place_index<0>, std::forward<U>(value)) {}
    Result(Unexpected failure) : m_state(std::in_place_index<1>, std::move(failure)) {}

    bool has_value() const { return m_state.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() & {
        Require();
        return std::get<0>(m_state);
    }
    const T& value() const& {
        Require();
        return std::get<0>(m_state);
    }
    T&& value() && {
        Require();
        return std::get<0>(std::move(m_state));
    }

    T& operator*() & {
        assert(has_value());
        return value();
    }
    const T& operator*() const& {
        assert(has_value());
        return value();
    }
    T&& operator*() && {
        assert(has_value());
        return std::move(*this).value();
    }
    T* operator->() { return &**this; }
    const T* operator->() const { return &**this; }

    // The value, or fallback when this holds an error.
    template <typename U> T value_or(U&& fallback) const& {
        return has_value() ? std::get<0>(m_state) : static_cast<T>(std::forward<U>(fallback));
    }
    template <typename U> T value_or(U&& fallback) && {
        return has_value() ? std::get<0>(std::move(m_state)) : static_cast<T>(std::forward<U>(fallback));
    }

    const std::string& error() const& {
        assert(!has_value());
        return has_value() ? detail::NoError() : std::get<1>(m_state).error();
    }

private:
    void Require() const {
        if (!has_value()) {
            throw BadResultAccess(std::get<1>(m_state).error());
        }
    }

    std::variant<T, Unexpected> m_state;
};

template <> class [[nodiscard]] Result<void> {
public:
    using value_type = void;

    // A success.
    Result() = default;
    Result(Unexpected failure) : m_error(std::move(failure).error()), m_failed(true) {}

    bool has_value() const { return !m_failed; }
    explicit operator bool() const { return has_value(); }

    // Throws BadResultAccess when this holds an error, as std::expected<void, E>::value() does.
    void value() const {
        if (m_failed) {
            throw BadResultAccess(m_error);
        }
    }

    const std::string& error() const& {
        assert(m_failed);
        return m_error;
    }

private:
    std::string m_error;
    bool m_failed = false;
};

// What a call that returns nothing on success gives back: success, or the error text.
using Outcome = Result<void>;

} // namespace engine
