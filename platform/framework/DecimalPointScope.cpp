#include "platform/framework/DecimalPointScope.h"

namespace framework {

namespace {

// The thread's locale with LC_NUMERIC "C"; null when the C library cannot make it.
locale_t withDecimalPoint() {
    locale_t base = duplocale(uselocale(nullptr));
    if (!base) return nullptr;
    locale_t made = newlocale(LC_NUMERIC_MASK, "C", base);  // takes base over when it succeeds
    if (!made) freelocale(base);
    return made;
}

}  // namespace

DecimalPointScope::DecimalPointScope() : scoped_(withDecimalPoint()), previous_(scoped_ ? uselocale(scoped_) : nullptr) {}

DecimalPointScope::~DecimalPointScope() {
    if (!scoped_) return;
    uselocale(previous_);
    freelocale(scoped_);
}

}  // namespace framework
