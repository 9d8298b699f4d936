#pragma once
// The one error type that reaches the host: a code (an HRESULT-style number), the source
// that raised it and the text shown to the user.

#include <QString>

#include <exception>

namespace zt::com {

class Error : public std::exception {
public:
    // Codes used across the library. Any other 32-bit value may appear too.
    enum : long {
        Failed = long(0x80004005),        // E_FAIL
        InvalidArgument = long(0x80070057), // E_INVALIDARG
        NotImplemented = long(0x80004001),  // E_NOTIMPL
        TypeMismatch = long(0x80020005),    // DISP_E_TYPEMISMATCH
        UnknownName = long(0x80020006),     // DISP_E_UNKNOWNNAME
        BadParamCount = long(0x8002000E),   // DISP_E_BADPARAMCOUNT
        ObjectRequired = 424,               // "Object required"
        MemberNotFound = long(0x80020003),  // DISP_E_MEMBERNOTFOUND: the member lacks that kind
        // The run-time errors of the host's language, for the same faults.
        Overflow = 6,                       // "Overflow"
        SubscriptOutOfRange = 9,            // "Subscript out of range"
        ConversionFailed = 13,              // "Type mismatch" of a value conversion
        ObjectNotSet = 91,                  // "Object variable not set": a call on an absent object
        InvalidUseOfNull = 94,              // "Invalid use of Null"
        CannotCreateObject = 429,           // "ActiveX component can't create object"
        NotAvailable = long(0x80040201),    // a report or dialog this build does not provide
        Database = long(0x80040E14),        // a failing command on the database
    };

    Error(long code, QString source, QString description)
        : code_(code), source_(std::move(source)), description_(std::move(description)),
          what_(description_.toUtf8()) {}

    long code() const noexcept { return code_; }
    const QString& source() const noexcept { return source_; }
    const QString& description() const noexcept { return description_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    long code_;
    QString source_;
    QString description_;
    QByteArray what_;
};

} // namespace zt::com
