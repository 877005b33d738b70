#pragma once
#include <mutex>
#include <string>

namespace framework {

// A system library opened when one of its functions is first needed, not with the program: the large
// ones (media, speech, PDF) and all they need in turn would otherwise load at every start, before the
// first window, for a use that most runs never make. Kept open for the whole run.
class LibraryOnDemand {
public:
    explicit LibraryOnDemand(std::string file) : file_(std::move(file)) {}

    // Points the function at the library's function of that name; false, leaving it nullptr, when the
    // library or the function is not there.
    template <typename Signature>
    bool Bind(Signature*& function, const char* name) {
        function = reinterpret_cast<Signature*>(Symbol(name));
        return function != nullptr;
    }

    void* Symbol(const char* name);

private:
    std::string file_;
    std::once_flag opened_;
    void* handle_ = nullptr;
};

}  // namespace framework
