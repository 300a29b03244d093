/*
 * Writes register entries in three text formats. Each writer builds an entry in the buffer of
 * Output and calls Written() when it is complete. They share the sign rule of SignedCents and the
 * dates of DateOf, which needs CheckDates to have passed the same entries first. CSV quotes
 * awkward texts, while the line formats flatten control codes.
 */
#include "cli/export_formats.h"

#include "cli/amounts.h"
#include "cli/dates.h"
#include "cli/report.h"
#include "register/register.h"

namespace qvl {

namespace {

// The register keeps amounts without a sign of their own direction; a deposit counts as positive
// and a payment as negative.
LONGLONG SignedCents(const CNRITEM& e)
{
    const LONGLONG a = AmountCents(e.Amt, e.AmtC);
    return e.Depst ? a : -a;
}

// A text for a format of lines (QIF, the journal): control codes, which a
// file may hold, become spaces so that a text stays on its line.
std::string Utf8(PCSZ cp437)
{
    std::string out;
    if (cp437)
        AppendUtf8(out, cp437);
    // Done after the conversion: the bytes of a multi-byte UTF-8 character are all 0x80 or above,
    // so none is mistaken for a control code. A null text gives an empty string.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    return out;
}

// A payment's check number; a deposit has none.
std::string CheckNumber(const CNRITEM& e)
{
    return e.Depst ? std::string() : Utf8(e.CheckNum);
}

// The optional is dereferenced unchecked, so the entry must have passed CheckDates.
Date DateOf(const CNRITEM& e)
{
    return *EntryDate(e.mo, e.dy, e.yr);
}

} // namespace

// Goes through all entries instead of stopping at the first bad one, so that one run reports
// everything to mend. Entries are numbered from 1 in the order given.
bool CheckDates(const std::vector<PCNRITEM>& entries)
{
    bool sound = true;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CNRITEM& e = *entries[i];
        if (EntryDate(e.mo, e.dy, e.yr))
            continue;
        if (sound)
            sound = false;
        Error("entry " + std::to_string(i + 1) + " (" + Utf8(e.Description) + "): its date " + std::to_string(e.mo) +
            "/" + std::to_string(e.dy) + "/" + std::to_string(e.yr) +
            " is no calendar date; mend it in the window, then export again");
    }
    return sound;
}

void AppendCsvField(std::string& out, const std::string& text)
{
    // Spaces at either end are quoted as well, since some readers trim bare fields.
    const bool quote = text.find_first_of(",\"\r\n") != std::string::npos ||
        (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote) {
        out += text;
        return;
    }
    out.push_back('"');
    for (char c : text) {
        // A quote inside a quoted field is doubled: 5" pipe becomes "5"" pipe".
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

namespace {

// "2026-03-15", written in place.
void AppendIsoDate(std::string& out, const Date& d)
{
    // Each digit is computed on its own, so the year must have at most four digits and month and
    // day at most two. The ten characters are appended by count, without need of a terminator.
    char text[12] = {static_cast<char>('0' + d.year / 1000 % 10), static_cast<char>('0' + d.year / 100 % 10),
        static_cast<char>('0' + d.year / 10 % 10), static_cast<char>('0' + d.year % 10), '-',
        static_cast<char>('0' + d.month / 10), static_cast<char>('0' + d.month % 10), '-',
        static_cast<char>('0' + d.day / 10), static_cast<char>('0' + d.day % 10)};
    out.append(text, 10);
}

// A code page 437 text as a CSV field in UTF-8; the characters that call for
// quotes are all ASCII, so the test can be made on the code page's bytes.
void AppendCsvText(std::string& out, PCSZ text)
{
    // A null text becomes an empty field. The test below must stay the same as the one in
    // AppendCsvField, or a text that needs quotes would take the direct way without them.
    const std::string_view t = text ? text : "";
    if (t.find_first_of(",\"\r\n") == std::string_view::npos && (t.empty() || (t.front() != ' ' && t.back() != ' '))) {
        AppendUtf8(out, t);
        return;
    }
    std::string field;
    AppendUtf8(field, t);
    AppendCsvField(out, field);
}

} // namespace

void WriteCsv(Output& out, const std::vector<PCNRITEM>& entries)
{
    out.Write("Date,Check,Description,Amount,Cleared,Balance\r\n");
    for (PCNRITEM p : entries) {
        const CNRITEM& e = *p;
        std::string& t = out.text();
        AppendIsoDate(t, DateOf(e));
        t.push_back(',');
        // A deposit leaves the field empty but keeps its comma, so the columns stay in place.
        if (!e.Depst)
            AppendCsvText(t, e.CheckNum);
        t.push_back(',');
        AppendCsvText(t, e.Description);
        t.push_back(',');
        AppendDecimal(t, SignedCents(e), !e.Depst);
        t += e.Clrd ? ",yes," : ",no,";
        // The balance comes from the entry as the last refresh left it and is not summed here, so
        // the register must be refreshed before the export.
        AppendDecimal(t, PairCents(e.currBalance, e.currBalanceC));
        t += "\r\n";
        out.Written();
    }
}

void WriteQif(Output& out, const std::vector<PCNRITEM>& entries)
{
    out.Write("!Type:Bank\n");
    char date[16];
    for (PCNRITEM p : entries) {
        const CNRITEM& e = *p;
        const Date d = DateOf(e);
        // The year is written with four digits, so a reader needs no rule for the century.
        std::snprintf(date, sizeof date, "%02d/%02d/%04d", d.month, d.day, d.year);
        std::string& t = out.text();
        t += 'D';
        t += date;
        t += "\nT";
        t += DecimalText(SignedCents(e), !e.Depst);
        t += '\n';
        // An empty check number gets no N line at all.
        if (const std::string check = CheckNumber(e); !check.empty())
            t += "N" + check + "\n";
        t += "P" + Utf8(e.Description) + "\n";
        if (e.Clrd)
            t += "C*\n";
        // The caret ends the entry; without it the next entry's lines would run into this one.
        t += "^\n";
        out.Written();
    }
}

// Each entry becomes a transaction of two postings with opposite amounts, so it balances to zero.
// The year rule is written in the head, since the register itself holds only two digits.
void WriteJournal(Output& out, const std::string& file, const std::vector<PCNRITEM>& entries)
{
    std::string head = "; The register " + ShownName(file) + ", exported by qvl.\n; Years: ";
    head += kYearRule;
    head += ".\n";
    out.Write(head);
    for (PCNRITEM p : entries) {
        const CNRITEM& e = *p;
        std::string& t = out.text();
        t += '\n';
        t += IsoText(DateOf(e));
        if (e.Clrd)
            t += " *";
        const std::string check = CheckNumber(e);
        const std::string description = Utf8(e.Description);
        // The code in parentheses; an empty one where the description would
        // otherwise be read as a status or a code.
        const bool plain_code = check.find_first_of(")\n") == std::string::npos;
        // A closing parenthesis would end the code early, so a check number like "a)b" goes into a
        // comment at the end of the line instead.
        if (!check.empty() && plain_code)
            t += " (" + check + ")";
        else if (!description.empty() && (description[0] == '(' || description[0] == '*' || description[0] == '!'))
            t += " ()";
        if (!description.empty())
            t += " " + description;
        if (!check.empty() && !plain_code)
            t += "  ; check: " + check;
        t += '\n';
        const LONGLONG cents = SignedCents(e);
        t += "    ";
        t += e.Depst ? kIncomeAccount : kExpenseAccount;
        // A payment of 12.34 has cents of -1234: the expense account gets 12.34 and the checking
        // account -12.34. A deposit turns both signs round and uses the income account.
        t += "    $" + DecimalText(-cents) + "\n";
        t += "    ";
        t += kCheckingAccount;
        t += "    $" + DecimalText(cents) + "\n";
        out.Written();
    }
}

} // namespace qvl
