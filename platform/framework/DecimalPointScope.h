#pragma once
#include <locale.h>

namespace framework {

// While it lives, the C library reads and writes numbers with "." on the calling thread, whatever the
// process's LC_NUMERIC; the thread's other locale categories stay. For native code that formats and parses
// numbers with the C library and takes no locale of its own. Per thread, so other threads are not touched.
class DecimalPointScope {
public:
    DecimalPointScope();
    ~DecimalPointScope();
    DecimalPointScope(const DecimalPointScope&) = delete;
    DecimalPointScope& operator=(const DecimalPointScope&) = delete;

private:
    locale_t scoped_;
    locale_t previous_;
};

}  // namespace framework
