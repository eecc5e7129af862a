#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace game {

// What a store service reports when a call fails: the service's own error, with its integer code and
// message, or any other failure, with its text.
struct ServiceError {
    enum class Kind { Service, Other };

    Kind kind = Kind::Other;
    int32_t code = 0;
    std::string message;

    static ServiceError Service(int32_t code, std::string message) {
        return {Kind::Service, code, std::move(message)};
    }
    static ServiceError Other(std::string message) { return {Kind::Other, 0, std::move(message)}; }
};

// The answer to an asynchronous service call, filled in later on the main thread (providers that
// work on another thread hand their answer over through the MainThreadQueue). A routine waits for it
// with `co_await WaitUntil{[call] { return call->Done(); }}`.
template <class T> class ServiceCall {
public:
    bool Done() const { return m_outcome.has_value(); }
    bool Succeeded() const { return Done() && m_outcome->index() == 0; }
    const T& Value() const { return std::get<0>(*m_outcome); }
    const ServiceError& Error() const { return std::get<1>(*m_outcome); }

    // The first answer counts; later ones are ignored.
    void Succeed(T value) {
        if (!Done()) {
            m_outcome.emplace(std::in_place_index<0>, std::move(value));
        }
    }
    void Fail(ServiceError error) {
        if (!Done()) {
            m_outcome.emplace(std::in_place_index<1>, std::move(error));
        }
    }

private:
    std::optional<std::variant<T, ServiceError>> m_outcome;
};

template <class T> using ServiceCallRef = std::shared_ptr<ServiceCall<T>>;

template <class T> ServiceCallRef<T> NewServiceCall() {
    return std::make_shared<ServiceCall<T>>();
}

} // namespace game
