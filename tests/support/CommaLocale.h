#pragma once

#include <QLocale>
#include <clocale>
#include <string>

// A user whose numbers use "," as the decimal separator, for the life of the object: Qt's default
// locale, and the C library's numbers where the machine has such a locale.
class CommaLocale {
public:
    CommaLocale() : FPrevious(QLocale()) {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        if (const char* current = std::setlocale(LC_NUMERIC, nullptr))
            FPreviousNumeric = current;
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
            if (std::setlocale(LC_NUMERIC, name))
                break;
    }
    ~CommaLocale() {
        QLocale::setDefault(FPrevious);
        std::setlocale(LC_NUMERIC, FPreviousNumeric.c_str());
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

private:
    QLocale FPrevious;
    std::string FPreviousNumeric = "C";
};
