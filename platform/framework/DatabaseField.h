#pragma once
#include <cstdint>
#include <string>

#include "platform/framework/Object.h"
#include "platform/framework/String.h"

namespace framework {

// One column of a record set's current row, read when the field was asked for.
class DatabaseField : public Object {
public:
    DatabaseField(std::string text, int64_t integer, bool isNull)
        : text_(std::move(text)), integer_(integer), isNull_(isNull) {}

    // The value as text; a NULL reads as empty text.
    String StringValue() const { return String(text_); }
    // The text "true" (in any case) or a non-zero number reads as true; NULL, "false" and 0 as false.
    bool BooleanValue() const;
    // The value as a number, converted as SQLite converts text (a leading number, else 0).
    int64_t IntegerValue() const { return integer_; }

    String ClassName() const override { return "DatabaseField"; }

private:
    std::string text_;
    int64_t integer_;
    bool isNull_;
};

}  // namespace framework
