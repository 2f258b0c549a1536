/*
 * Turns the counts, timings and failures of a list check into Italian text, and its outcomes into
 * colours and patterns. The functions keep no state but a shared locale, so they can be called in
 * any order. Widget texts are QString, while the failure messages are built as cp1252 bytes, which
 * is why UTF-8 reasons are converted before they are joined in. A failure held as an exception_ptr
 * is rethrown to reach the overload that chooses the message by the exception's type.
 */
#include "CheckTexts.h"

#include "OutcomeLook.h"
#include "files/AtomicFile.h"
#include "files/Paths.h"
#include "text/Cp1252.h"
#include "text/Csv.h"

#include <QLocale>

#include <array>
#include <cmath>
#include <string_view>
#include <utility>

namespace {
// Built at the first call and shared afterwards. Naming the locale keeps 1.234 and 45,3 written
// the Italian way whatever the system's own settings are.
const QLocale& Italian() {
    static const QLocale locale(QLocale::Italian, QLocale::Italy);
    return locale;
}

// The time left is told once this much of the check has shown its pace.
constexpr double PaceAfterSeconds = 0.5;

std::string FileName(const std::filesystem::path& path) {
    return PathText(path.filename());
}

// Why a file could not be written, in Italian where the system said why; else the system's own
// words (the message ends "cannot write PATH: reason", and the path is named already).
std::string WriteFailure(const FileError& error) {
    // Comparing with std::errc goes through the code's category, so a system's own error number
    // matches when it stands for the same condition.
    const std::error_code code = error.Code();
    if (code == std::errc::permission_denied || code == std::errc::operation_not_permitted) {
        return "non c'\xE8 il permesso di scrivere l\xEC";
    }
    if (code == std::errc::read_only_file_system) {
        return "il disco \xE8 di sola lettura";
    }
    if (code == std::errc::file_too_large) {
        return "il file \xE8 troppo grande per quel disco";
    }
    const std::string_view text(error.what());
    // The last separator is taken because the path before it may hold one too: "cannot write /a:
    // b/x.csv: disk error" leaves "disk error". A message without a separator is given whole.
    const std::size_t reason = text.rfind(": ");
    return std::string(reason == std::string_view::npos ? text : text.substr(reason + 2));
}
} // namespace

QString CheckTexts::Rows(std::size_t rows) {
    return rows == 1 ? QStringLiteral("1 riga")
                     : Italian().toString(static_cast<qulonglong>(rows)) + QStringLiteral(" righe");
}

QString CheckTexts::Share(std::size_t count, std::size_t total) {
    // 453 of 1000 rows gives 45,3%. A share under 0.05 would round to 0,0% and look like none, so
    // 4 of 10000 (0.04) is shown as < 0,1%, while a count of 0 keeps 0,0%. A total of 0 is never
    // divided by.
    const double share = total == 0 ? 0 : 100.0 * static_cast<double>(count) / total;
    // A few rows of many are not none.
    if (count > 0 && share < 0.05) {
        return QStringLiteral("< ") + Italian().toString(0.1, 'f', 1) + QLatin1Char('%');
    }
    return Italian().toString(share, 'f', 1) + QLatin1Char('%');
}

// Assumes that the rest is read at the average pace so far: 250 of 1000 bytes in 2 seconds leaves
// 750, so 2 * 750 / 250 = 6 seconds.
QString CheckTexts::TimeLeft(double seconds, std::uint64_t bytes, std::uint64_t total) {
    // Zero bytes would also make the division below impossible, so this test has to come first.
    if (bytes == 0 || total == 0 || seconds < PaceAfterSeconds) {
        return QStringLiteral("in calcolo");
    }
    // The numbers are unsigned: if more was read than total says, a plain subtraction would wrap
    // round to a huge rest instead of 0.
    const std::uint64_t rest = bytes < total ? total - bytes : 0;
    const double left = seconds * static_cast<double>(rest) / static_cast<double>(bytes);
    if (left < 1) {
        return QStringLiteral("meno di un secondo");
    }
    // Seconds are rounded up and minutes to the nearest, and the bound joins the two: 59.2 is told
    // as 60 seconds, 59.5 as one minute (0.99 rounded). 90 seconds is 1.5 minutes and is told as
    // 2.
    if (left < 59.5) {
        const auto n = static_cast<long long>(std::ceil(left));
        return n == 1 ? QStringLiteral("circa un secondo")
                      : QStringLiteral("circa %1 secondi").arg(n);
    }
    const auto minutes = static_cast<long long>(std::lround(left / 60));
    return minutes == 1 ? QStringLiteral("circa un minuto")
                        : QStringLiteral("circa %1 minuti").arg(minutes);
}

CheckTexts::Standing CheckTexts::StandingOf(Outcome outcome) {
    // The ziplo:: is needed: without it the name would find this very function, which would call
    // itself without end.
    return ziplo::StandingOf(outcome);
}

// Wrong leaves the switch for the last return, which also serves a value without a case. A
// standing added later would read as Wrong here, and be drawn with its pattern in StandingPattern,
// until it gets a case in both.
QString CheckTexts::StandingText(Standing standing) {
    switch (standing) {
    case Standing::Good:
        return QStringLiteral("a posto");
    case Standing::ToCheck:
        return QStringLiteral("da verificare");
    case Standing::Wrong:
        break;
    }
    return QStringLiteral("da correggere");
}

// This form of fromRgb ignores the alpha bits, so a plain red-green-blue number gives an opaque
// colour.
QColor CheckTexts::StandingColor(Standing standing) {
    // The colours the checked workbook's "Esito" cells are filled with.
    return QColor::fromRgb(static_cast<QRgb>(ziplo::StandingColor(standing)));
}

// SolidPattern means that no pattern is drawn over the colour; the result window's legend tests
// for it by that value.
Qt::BrushStyle CheckTexts::StandingPattern(Standing standing) {
    switch (standing) {
    case Standing::Good:
        return Qt::SolidPattern;
    case Standing::ToCheck:
        return Qt::BDiagPattern;
    case Standing::Wrong:
        break;
    }
    return Qt::DiagCrossPattern;
}

// "house number: N. civico" becomes "Civico: N. civico". Text without a separator comes back
// unchanged, and a role not in the table keeps its own name.
QString CheckTexts::ColumnUsed(const std::string& used) {
    // The keys have to match the check's own role names to the letter. The Italian names are
    // Latin-1, so they are read with fromLatin1, unlike the UTF-8 header.
    static constexpr std::array<std::pair<std::string_view, const char*>, 6> Roles{{
        {"comune", "Comune"},
        {"province", "Provincia"},
        {"CAP", "CAP"},
        {"street", "Indirizzo"},
        {"house number", "Civico"},
        {"locality", "Localit\xE0"},
    }};
    const std::string_view text(used);
    // The first separator ends the role, so a header that holds ": " itself stays whole.
    const std::size_t colon = text.find(": ");
    if (colon == std::string_view::npos) {
        return QString::fromUtf8(used);
    }
    const std::string_view role = text.substr(0, colon);
    QString shown = QString::fromUtf8(role.data(), static_cast<qsizetype>(role.size()));
    for (const auto& [name, italian] : Roles) {
        if (role == name) {
            shown = QString::fromLatin1(italian);
        }
    }
    const std::string_view header = text.substr(colon + 2);
    return shown + QStringLiteral(": ") +
           QString::fromUtf8(header.data(), static_cast<qsizetype>(header.size()));
}

// The tests run from top to bottom and the first type that fits decides. Where one exception type
// derives from another, the narrower has to be tested first or its message is never reached.
ZiploError CheckTexts::FailureMessage(const std::exception& error, const std::filesystem::path& in,
                                      const std::filesystem::path& out) {
    if (const auto* check = dynamic_cast<const CheckError*>(&error)) {
        switch (check->Failure()) {
        case CheckFailure::NoComuneColumn:
            // The literals are split after \xAB where a c or C follows: a hex escape takes in
            // every hex digit after it, so the letter would become part of the escape. Keep the
            // splits when rewording.
            return ZiploError::AboutFile(
                "L'elenco %s non ha una colonna del comune. La sua prima riga deve dare i nomi "
                "delle colonne, e quello della colonna del comune deve dire \xAB"
                "comune\xBB, \xAB"
                "citt\xE0\xBB "
                "o \xABlocalit\xE0\xBB (anche \xABnome_comune\xBB o \xAB"
                "Comune di residenza\xBB): aggiungetela o rinominatela nel foglio di calcolo, "
                "salvate e riprovate.",
                FileName(in));
        case CheckFailure::ColumnsTied:
            return ZiploError::AboutFile(
                ("Nell'elenco %s due colonne potrebbero essere la stessa, e ZIPLO non sa quale "
                 "usare (" +
                 Utf8ToCp1252(check->what()).Bytes +
                 "). Rinominate nel foglio di calcolo quella da non usare, salvate e riprovate.")
                    .c_str(),
                FileName(in));
        case CheckFailure::Utf16:
            return ZiploError::AboutFile(
                "L'elenco %s \xE8 salvato in UTF-16, che ZIPLO non legge. Apritelo nel foglio di "
                "calcolo e salvatelo come CSV (UTF-8 o Windows), poi riprovate.",
                FileName(in));
        case CheckFailure::NotText:
            return ZiploError::AboutFile(
                "Il file %s non \xE8 un elenco di testo. Scegliete il file CSV dell'elenco (nel "
                "foglio di calcolo: \xABSalva con nome\xBB, formato CSV).",
                FileName(in));
        case CheckFailure::Empty:
            return ZiploError::AboutFile(
                "Il file %s \xE8 vuoto: non ha nemmeno la riga con i nomi delle colonne. Scegliete "
                "il file dell'elenco.",
                FileName(in));
        case CheckFailure::Unreadable:
            // Gives the whole path where most messages give the file name, since the user is asked
            // to look whether the file is still there.
            return ZiploError::AboutFile("Non \xE8 possibile leggere il file %s. Controllate che "
                                         "ci sia ancora e che abbiate "
                                         "il permesso di leggerlo, poi riprovate.",
                                         PathText(in));
        case CheckFailure::OldWorkbook:
            return ZiploError::AboutFile(
                "Il file %s \xE8 una cartella di lavoro di Excel 97-2003 (.xls), o una protetta da "
                "password, che ZIPLO non legge. Apritela nel foglio di calcolo e salvatela come "
                ".xlsx senza password, o come CSV, poi riprovate.",
                FileName(in));
        case CheckFailure::BadWorkbook:
            return ZiploError::AboutFile(
                ("Il foglio di calcolo %s non si legge (" + Utf8ToCp1252(check->what()).Bytes +
                 "). Nessun file \xE8 stato scritto: apritelo nel foglio di calcolo, salvatelo "
                 "di nuovo (come .xlsx, .ods o CSV) e riprovate.")
                    .c_str(),
                FileName(in));
        case CheckFailure::NoTables:
            // The trouble lies with the installation and not with the list, so no file is named.
            return ZiploError(
                "Accanto al programma manca la tabella dei CAP dei comuni (comuni-cap.txt): "
                "ZIPLO non pu\xF2 controllare elenchi. Installate di nuovo ZIPLO.");
        // Leaves the switch for the tests below and, if none of them fits, ends in the general
        // message with the error's own words.
        case CheckFailure::Other:
            break;
        }
    }
    if (dynamic_cast<const CsvReadError*>(&error) != nullptr) {
        return ZiploError::AboutFile(
            ("Non \xE8 stato possibile leggere l'elenco %s (" + std::string(error.what()) +
             "). Nessun file \xE8 stato scritto: riprovate, o copiate l'elenco in un'altra "
             "cartella.")
                .c_str(),
            FileName(in));
    }
    if (dynamic_cast<const CsvError*>(&error) != nullptr) {
        return ZiploError::AboutFile(
            ("L'elenco %s non si legge come CSV (" + std::string(error.what()) +
             "). Correggetelo nel foglio di calcolo, salvatelo come CSV e riprovate.")
                .c_str(),
            FileName(in));
    }
    // A FileError is taken as trouble with the output, so both messages name out and not in. A
    // full disk is told apart because the advice differs: free some space, not choose another
    // folder.
    if (const auto* file = dynamic_cast<const FileError*>(&error)) {
        if (file->Code() == std::errc::no_space_on_device) {
            return ZiploError::AboutFile(
                "Il disco \xE8 pieno: l'elenco controllato %s non \xE8 stato scritto. Liberate "
                "spazio sul disco e riprovate.",
                PathText(out));
        }
        return ZiploError::AboutFile(
            ("Non \xE8 stato possibile scrivere l'elenco controllato %s (" + WriteFailure(*file) +
             "). Nessun file \xE8 stato scritto: riprovate, o salvate "
             "l'elenco in un'altra cartella.")
                .c_str(),
            PathText(out));
    }
    return ZiploError::AboutFile(("Il controllo dell'elenco %s si \xE8 fermato (" +
                                  std::string(error.what()) + "). Nessun file \xE8 stato scritto.")
                                     .c_str(),
                                 FileName(in));
}

// Rethrowing is the way to get at the exception's type, and catching by reference keeps that type
// for the casts in the other overload. The pointer must not be null, as rethrowing a null one is
// undefined; anything not derived from std::exception gets a message without a reason.
ZiploError CheckTexts::FailureMessage(const std::exception_ptr& error,
                                      const std::filesystem::path& in,
                                      const std::filesystem::path& out) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return FailureMessage(e, in, out);
    } catch (...) {
        return ZiploError::AboutFile(
            "Il controllo dell'elenco %s si \xE8 fermato. Nessun file \xE8 stato scritto.",
            FileName(in));
    }
}
