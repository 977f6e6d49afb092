// kestrov-readme <README.md> <readme.htm>: writes the README as a plain web
// page. It knows what the README uses: headings, paragraphs, indented
// command blocks, tables, `code` and [links](address). Pictures are left
// out: they are not shipped beside the program.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Quotes are replaced too because link addresses end up inside a quoted href attribute.
std::string escape(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// `code` and [text](address); anything else, unmatched marks too, is text.
std::string inlineMarks(const std::string& text)
{
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '`') {
            const size_t end = text.find('`', at + 1);
            if (end != std::string::npos) {
                out += "<code>" + escape(text.substr(at + 1, end - at - 1)) + "</code>";
                at = end + 1;
                continue;
            }
        } else if (text[at] == '[') {
            const size_t middle = text.find("](", at + 1);
            // Without a middle there is no end either, so the one test below covers both. In
            // "[a](b)" the middle is 2 and the end 5: the text is the 1 character at 1, the
            // address the 1 character at 4, and reading goes on at 6.
            const size_t end = middle == std::string::npos ? middle : text.find(')', middle + 2);
            if (end != std::string::npos) {
                // The link's text goes through this function again, so code marks work inside a
                // link. Text between code marks is only escaped, so marks there stay as written.
                out += "<a href=\"" + escape(text.substr(middle + 2, end - middle - 2)) + "\">" +
                       inlineMarks(text.substr(at + 1, middle - at - 1)) + "</a>";
                at = end + 1;
                continue;
            }
        }
        // An unmatched mark lands here as well. Going byte by byte does not harm UTF-8, since
        // escape changes only ASCII characters.
        out += escape(text.substr(at, 1));
        ++at;
    }
    return out;
}

bool startsWith(const std::string& line, const std::string& start)
{
    return line.compare(0, start.size(), start) == 0;
}

// Each bar after the first ends a cell, and spaces around its content are trimmed: "| a | b |"
// gives "a" and "b". Anything after the last bar is dropped.
std::vector<std::string> cellsOf(const std::string& row)
{
    std::vector<std::string> cells;
    std::string cell;
    // The row starts and ends with a bar.
    for (size_t i = 1; i < row.size(); ++i) {
        if (row[i] != '|') {
            cell += row[i];
            continue;
        }
        const size_t first = cell.find_first_not_of(' ');
        const size_t last = cell.find_last_not_of(' ');
        // A cell of spaces alone has no first character to cut from, and substr would throw on
        // npos, so it becomes an empty string.
        cells.push_back(first == std::string::npos ? std::string() : cell.substr(first, last - first + 1));
        cell.clear();
    }
    return cells;
}

bool isRule(const std::string& row)
{
    return row.find_first_not_of("|-: ") == std::string::npos;
}

// Turns lines into blocks, with at most one block open at a time. Feed it the lines in order, then
// call close once more, because only a blank line or a different kind of block ends the one that
// is open.
class PageWriter {
public:
    explicit PageWriter(std::ostream& out) : out(out) {}

    void line(const std::string& text)
    {
        if (text.empty()) {
            close();
            return;
        }
        // The order of these tests matters. An open command block takes every line up to the next
        // blank one, so a '#' or a bar in it stays plain text, and indentation starts such a block
        // only when nothing is open.
        if (kind == PRE || (kind == NONE && startsWith(text, "    "))) {
            open(PRE);
            out << escape(text.substr(std::min<size_t>(4, text.size()))) << "\n";
        } else if (kind != PARAGRAPH && text[0] == '#') {
            close();
            // The number of marks is the heading's level, and the character after them is skipped:
            // "## Use" has level 2 and its text starts at 3.
            const size_t level = text.find_first_not_of('#');
            out << "<h" << level << ">" << inlineMarks(text.substr(level + 1)) << "</h" << level << ">\n";
        } else if (kind != PARAGRAPH && text[0] == '|') {
            tableRow(text);
        } else if (kind == NONE && startsWith(text, "![")) {
            return;
        } else {
            // While a paragraph is open this opens nothing, so consecutive lines run together into
            // one paragraph.
            open(PARAGRAPH);
            out << inlineMarks(text) << "\n";
        }
    }

    // Does no harm when nothing is open: the entry for NONE is empty.
    void close()
    {
        static const char* const ends[] = {"", "</p>\n", "</pre>\n", "</table>\n"};
        out << ends[kind];
        kind = NONE;
        bHeaderRow = false;
    }

private:
    // The values index the tables of closing and opening tags, so all three must keep the same
    // order.
    enum Kind { NONE, PARAGRAPH, PRE, TABLE };

    void open(Kind wanted)
    {
        if (kind == wanted)
            return;
        // Must come before the new state is set: close picks the end tag by the old kind and
        // clears bHeaderRow.
        close();
        static const char* const starts[] = {"", "<p>", "<pre>", "<table>\n"};
        out << starts[wanted];
        kind = wanted;
        bHeaderRow = wanted == TABLE;
    }

    void tableRow(const std::string& text)
    {
        open(TABLE);
        // The rule under the headings yields no output. The first row written after the table
        // opens is the header, whether or not a rule follows it.
        if (isRule(text))
            return;
        const char* cell = bHeaderRow ? "th" : "td";
        out << "<tr>";
        for (const std::string& content : cellsOf(text))
            out << "<" << cell << ">" << inlineMarks(content) << "</" << cell << ">";
        out << "</tr>\n";
        bHeaderRow = false;
    }

    std::ostream& out;
    Kind kind = NONE;
    bool bHeaderRow = false;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: kestrov-readme <README.md> <readme.htm>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "kestrov-readme: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::ostringstream page;
    page << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Kestrov</title>\n"
         << "<style>body{font-family:sans-serif;max-width:60em;margin:auto}"
         << "table{border-collapse:collapse}td,th{border:1px solid #999;padding:4px;vertical-align:top}"
         << "pre{background:#eee;padding:8px}</style>\n</head>\n<body>\n";
    PageWriter writer(page);
    for (std::string text; std::getline(in, text);)
        writer.line(text);
    // A README whose last line is not blank would otherwise leave its final block without an end
    // tag.
    writer.close();
    page << "</body>\n</html>\n";
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << page.str();
    // Flushing first brings out write errors that would otherwise stay hidden in the buffer until
    // the stream is destroyed, too late to report.
    if (!out.flush()) {
        std::cerr << "kestrov-readme: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
