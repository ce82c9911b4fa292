/*
 * Recursive descent turns the formula text into a tree of nodes, with one position moving left to
 * right. `expression` groups binary operators by precedence; its operands come through `unary`,
 * `postfix` and `primary`, and brackets and call arguments lead back to it. Blanks between tokens
 * are stored on the nodes beside them. A failed try at a reference leaves the position where it
 * began, so the same characters can be read another way. Syntax errors end in `refuse`, while the
 * length and nesting limits throw FormulaTooComplex.
 */
#include "platform/excel/FormulaParser.h"
#include "platform/error/VbError.h"
#include "platform/excel/FormulaFunctions.h"
#include "platform/excel/FormulaRefText.h"
#include <QRegularExpression>

namespace xl::fx {
namespace {

[[noreturn]] void refuse() {
    throw vb::Error(vb::errApplicationDefined, QStringLiteral("Неверная формула"));
}

// The application's limits, which also keep the parse and the evaluation off the end of the stack.
constexpr qsizetype kMaxLength = 8192;
constexpr int kMaxNesting = 64;

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'.';
}

class Parser {
public:
    Parser(const QString& text, bool r1c1, SheetId sheet, CellPos at, const FormulaContext& context)
        : s_(text), r1c1_(r1c1), sheet_(sheet), at_(at), context_(context) {}

    std::unique_ptr<Node> run() {
        if (!s_.startsWith(u'=')) refuse();
        if (s_.size() > kMaxLength)
            throw FormulaTooComplex(vb::errApplicationDefined,
                                    QStringLiteral("Формула длиннее %1 знаков").arg(kMaxLength));
        pos_ = 1;
        auto node = expression(0);
        skipBlanks();
        // The whole text must be used up, so anything after a complete expression, as in "=1 2",
        // is refused. Blanks at the very end are passed over but not stored.
        if (pos_ != s_.size()) refuse();
        return node;
    }

private:
    const QString& s_;
    bool r1c1_;
    SheetId sheet_;
    CellPos at_;
    const FormulaContext& context_;
    qsizetype pos_ = 0;
    int depth_ = 0; // parentheses, function calls and signs open at `pos_`

    // Holds one level of nesting while it lives.
    class Nesting {
    public:
        // The count goes up before the test, so level 64 is accepted and level 65 throws. A throw
        // here skips the destructor and leaves the count raised, but the exception ends the parse
        // as well.
        explicit Nesting(int& depth) : depth_(depth) {
            if (++depth_ > kMaxNesting)
                throw FormulaTooComplex(vb::errApplicationDefined,
                                        QStringLiteral("Формула вложена глубже %1 уровней").arg(kMaxNesting));
        }
        ~Nesting() { --depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        int& depth_;
    };

    QChar peek(qsizetype ahead = 0) const { return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : QChar(); }

    // Returns the blanks it passes so that callers can store them in a node. A tab is not among
    // them.
    QString skipBlanks() {
        const qsizetype start = pos_;
        while (pos_ < s_.size() && (s_[pos_] == u' ' || s_[pos_] == u'\n' || s_[pos_] == u'\r'))
            ++pos_;
        return s_.mid(start, pos_ - start);
    }

    // Binary operators by precedence: comparison, "&", "+ -", "* /", "^".
    static int precedence(Op op) {
        if (isComparison(op)) return 1;
        switch (op) {
        case Op::Concat:
            return 2;
        case Op::Add:
        case Op::Sub:
            return 3;
        case Op::Mul:
        case Op::Div:
            return 4;
        default:
            return 5;
        }
    }

    // Only looks: the position stays put, and the caller adds `length` once it accepts the
    // operator. `op` is set only when the result is true.
    bool binaryOp(Op& op, int& length) const {
        const QChar c = peek();
        const QChar n = peek(1);
        length = 1;
        // Two-character operators go first; otherwise "<=" would be taken as "<", and the "=" left
        // over would be refused as an operand.
        if (c == u'<' && n == u'=') return length = 2, op = Op::Le, true;
        if (c == u'>' && n == u'=') return length = 2, op = Op::Ge, true;
        if (c == u'<' && n == u'>') return length = 2, op = Op::Ne, true;
        switch (c.unicode()) {
        case u'+':
            return op = Op::Add, true;
        case u'-':
            return op = Op::Sub, true;
        case u'*':
            return op = Op::Mul, true;
        case u'/':
            return op = Op::Div, true;
        case u'^':
            return op = Op::Pow, true;
        case u'&':
            return op = Op::Concat, true;
        case u'=':
            return op = Op::Eq, true;
        case u'<':
            return op = Op::Lt, true;
        case u'>':
            return op = Op::Gt, true;
        default:
            return false;
        }
    }

    // Takes operators that bind tighter than `minPrecedence`. In 1+2*3 the "+" (3) asks for a
    // right side above 3, which takes in "*" (4), giving 1+(2*3). In 8-3-2 the right side of the
    // first "-" stops at the second, as 3 is not above 3, and the loop groups (8-3)-2; "^" groups
    // from the left likewise. Each nested right side demands a higher precedence, so this
    // recursion stays shallow without a Nesting.
    std::unique_ptr<Node> expression(int minPrecedence) {
        auto left = unary();
        for (;;) {
            const qsizetype save = pos_;
            QString blanks = skipBlanks();
            Op op;
            int length;
            if (!binaryOp(op, length) || precedence(op) <= minPrecedence) {
                // Gives the blanks back: they belong to whatever comes next, such as the
                // `closeLead` of a bracket.
                pos_ = save;
                return left;
            }
            pos_ += length;
            auto node = std::make_unique<Node>();
            node->kind = Node::Kind::Binary;
            node->op = op;
            node->opLead = blanks;
            // `unary` put the blanks before the expression on its first operand; they move up so
            // that the outermost node holds them, and only once.
            node->lead = left->lead;
            left->lead.clear();
            node->args.push_back(std::move(left));
            node->args.push_back(expression(precedence(op)));
            left = std::move(node);
        }
    }

    // A sign takes another `unary` as its operand, not an `expression`, so it binds tighter than
    // the binary operators: -2^2 is (-2)^2, which is 4. Signs may repeat, as in --A1, and each
    // takes a nesting level because each is a recursive call.
    std::unique_ptr<Node> unary() {
        QString blanks = skipBlanks();
        if (peek() == u'-' || peek() == u'+') {
            const Nesting level(depth_);
            auto node = std::make_unique<Node>();
            node->kind = Node::Kind::Unary;
            node->op = peek() == u'-' ? Op::Neg : Op::Plus;
            node->lead = blanks;
            ++pos_;
            node->args.push_back(unary());
            return node;
        }
        auto node = postfix();
        node->lead = blanks + node->lead;
        return node;
    }

    // "%" must follow at once and may repeat, and it binds tighter than a sign: -5% is -(5%). In
    // "5 %" the blank stops the loop, and the "%" left over gets the formula refused.
    std::unique_ptr<Node> postfix() {
        auto node = primary();
        while (peek() == u'%') {
            ++pos_;
            auto percent = std::make_unique<Node>();
            percent->kind = Node::Kind::Unary;
            percent->op = Op::Percent;
            percent->args.push_back(std::move(node));
            node = std::move(percent);
        }
        return node;
    }

    std::unique_ptr<Node> primary() {
        auto node = std::make_unique<Node>();
        const QChar c = peek();
        // A digit may open whole rows, so "3:5" is tried as a reference before the 3 is read as a
        // number.
        if (c == u'"') {
            node->kind = Node::Kind::Text;
            node->text = stringLiteral();
        } else if (c.isDigit() && wholeReference(node->ref)) {
            node->kind = Node::Kind::Ref;
        } else if (c.isDigit() || (c == u'.' && peek(1).isDigit())) {
            node->kind = Node::Kind::Number;
            node->number = numberLiteral();
        } else if (c == u'#') {
            node->kind = Node::Kind::Error;
            node->error = errorLiteral();
        } else if (c == u'(') {
            const Nesting level(depth_);
            ++pos_;
            node->kind = Node::Kind::Paren;
            node->args.push_back(expression(0));
            node->closeLead = skipBlanks();
            if (peek() != u')') refuse();
            ++pos_;
        } else if (c == u'\'') {
            node->kind = Node::Kind::Ref;
            node->ref = sheetReference(quotedSheetName());
        } else if (c == u'[') {
            // A sheet of another workbook: "[Книга2.xlsx]Лист1!A1".
            const qsizetype close = s_.indexOf(u']', pos_);
            if (close < 0) refuse();
            // The book name keeps its brackets, so `sheetByName` gets "[Книга2.xlsx]Лист1", the
            // same text that the quoted form '[Книга2.xlsx]Лист1'!A1 yields.
            const QString book = s_.mid(pos_, close + 1 - pos_);
            pos_ = close + 1;
            const qsizetype start = pos_;
            while (pos_ < s_.size() && isNameChar(s_[pos_]))
                ++pos_;
            node->kind = Node::Kind::Ref;
            node->ref = sheetReference(book + s_.mid(start, pos_ - start));
        } else {
            return word();
        }
        return node;
    }

    // Starts on the opening quote. A doubled quote stands for one: "a""b" gives a"b. Text that
    // ends before the closing quote is refused.
    QString stringLiteral() {
        QString out;
        for (++pos_; pos_ < s_.size(); ++pos_) {
            if (s_[pos_] == u'"') {
                if (peek(1) != u'"') {
                    ++pos_;
                    return out;
                }
                ++pos_;
            }
            out += s_[pos_];
        }
        refuse();
    }

    double numberLiteral() {
        static const QRegularExpression number(QStringLiteral(R"(\d*\.?\d*(?:[eE][+-]?\d+)?)"));
        const auto m =
            number.match(s_, pos_, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        bool ok = false;
        const double value = m.captured(0).toDouble(&ok);
        if (!ok) refuse();
        pos_ += m.capturedLength(0);
        return value;
    }

    ErrorValue errorLiteral() {
        static const std::pair<const char16_t*, ErrorValue> names[] = {
            {u"#NULL!", ErrorValue::Null}, {u"#DIV/0!", ErrorValue::Div0}, {u"#VALUE!", ErrorValue::Value},
            {u"#REF!", ErrorValue::Ref},   {u"#NAME?", ErrorValue::Name},  {u"#NUM!", ErrorValue::Num},
            {u"#N/A", ErrorValue::NA},
        };
        for (const auto& [name, value] : names) {
            const QString text = QString::fromUtf16(name);
            if (s_.mid(pos_, text.size()).compare(text, Qt::CaseInsensitive) == 0) {
                pos_ += text.size();
                return value;
            }
        }
        refuse();
    }

    QString quotedSheetName() {
        QString name;
        for (++pos_; pos_ < s_.size(); ++pos_) {
            if (s_[pos_] == u'\'') {
                if (peek(1) != u'\'') {
                    ++pos_;
                    return name;
                }
                ++pos_;
            }
            name += s_[pos_];
        }
        refuse();
    }

    // After a sheet name: "!" and a cell or area of that sheet.
    Reference sheetReference(const QString& sheetName) {
        if (peek() != u'!') refuse();
        ++pos_;
        const SheetId sheet = context_.sheetByName(sheetName, sheet_);
        // Sheet 0 in a Reference stands for the formula's own sheet, so an unknown name must not
        // get through as 0.
        if (sheet == 0) refuse();
        Reference ref;
        // A deleted target keeps its sheet, as in Лист1!#REF!, and becomes a Ref node; a bare
        // #REF! becomes an Error node in `primary`.
        const QString gone = QStringLiteral("#REF!");
        if (s_.mid(pos_, gone.size()).compare(gone, Qt::CaseInsensitive) == 0) {
            pos_ += gone.size();
            ref.deleted = true;
        } else if (!cellReference(ref)) {
            refuse();
        }
        ref.sheet = sheet;
        return ref;
    }

    // Takes a reference of `length` characters at the position unless more of a name follows it.
    bool take(qsizetype length) {
        if (length == 0) return false;
        // LOG10( begins like the cell LOG10, and AB12!A1 like the cell AB12; the character after
        // tells that they are a function and a sheet. The test also rejects a match cut short by a
        // pattern's limit on digits.
        const QChar next = pos_ + length < s_.size() ? s_[pos_ + length] : QChar();
        if (isNameChar(next) || next == u'(' || next == u'!') return false;
        pos_ += length;
        return true;
    }

    // Whole rows or columns.
    bool wholeReference(Reference& ref) {
        Reference whole;
        if (!take(r1c1_ ? parseR1C1Whole(s_, pos_, whole) : parseA1Whole(s_, pos_, at_, whole))) return false;
        ref = whole;
        return true;
    }

    // Tries a cell, then a second one after ":", and falls back on whole rows or columns, as B:D
    // does not begin with a cell. On false `ref` may hold half a result, so callers use it only on
    // true.
    bool cellReference(Reference& ref) {
        const qsizetype start = pos_;
        if (!cell(ref.first)) return wholeReference(ref);
        ref.last = ref.first;
        if (peek() == u':') {
            ++pos_;
            if (!cell(ref.last)) {
                pos_ = start;
                return false;
            }
            ref.area = true;
        }
        return true;
    }

    // One cell in the form being parsed.
    bool cell(CellRef& out) { return take(r1c1_ ? parseR1C1Cell(s_, pos_, out) : parseA1Cell(s_, pos_, at_, out)); }

    // A function call, TRUE/FALSE, a cell reference, or a sheet name before "!".
    std::unique_ptr<Node> word() {
        auto node = std::make_unique<Node>();
        Reference ref;
        if (cellReference(ref)) {
            node->kind = Node::Kind::Ref;
            node->ref = ref;
            return node;
        }
        const qsizetype start = pos_;
        while (pos_ < s_.size() && isNameChar(s_[pos_]))
            ++pos_;
        const QString name = s_.mid(start, pos_ - start);
        if (name.isEmpty()) refuse();
        if (peek() == u'!') {
            node->kind = Node::Kind::Ref;
            node->ref = sheetReference(name);
        } else if (peek() == u'(') {
            ++pos_;
            // Testing "(" before the words TRUE and FALSE makes TRUE() a call. `findFunction`
            // needs the name in capitals.
            call(*node, name.toUpper());
        } else if (name.compare(u"TRUE", Qt::CaseInsensitive) == 0 ||
                   name.compare(u"FALSE", Qt::CaseInsensitive) == 0) {
            node->kind = Node::Kind::Bool;
            node->boolean = name.size() == 4;
        } else if (isDefinedNameText(name)) {
            node->kind = Node::Kind::Name;
            node->text = name;
        } else {
            refuse();
        }
        return node;
    }

    // An unknown function is kept with `function` below 0, and its arguments are not counted.
    // Empty places do count, so IF(x,,y) has 3.
    void call(Node& node, const QString& name) {
        const Nesting level(depth_);
        node.kind = Node::Kind::Call;
        node.text = name;
        node.function = findFunction(name);
        // Blanks after "(" go to the first argument, or stay in `closeLead` when the call has
        // none.
        node.closeLead = skipBlanks();
        if (peek() != u')') {
            node.args.push_back(argument(node.closeLead));
            for (;;) {
                node.closeLead = skipBlanks();
                if (peek() != u',') break;
                ++pos_;
                node.args.push_back(argument(QString()));
            }
        }
        if (peek() != u')') refuse();
        ++pos_;
        if (node.function >= 0) {
            const FunctionInfo& info = functionAt(node.function);
            const int count = int(node.args.size());
            if (count < info.minArgs || count > info.maxArgs) refuse();
        }
    }

    // An argument may be left empty, as in IF(x,,y). `lead` holds blanks already read before it.
    std::unique_ptr<Node> argument(const QString& lead) {
        // Blanks are read before the test for an empty argument, so `expression` finds none and
        // they are put on its node afterwards.
        const QString blanks = lead + skipBlanks();
        if (peek() == u',' || peek() == u')') {
            auto missing = std::make_unique<Node>();
            missing->lead = blanks;
            return missing;
        }
        auto node = expression(0);
        node->lead = blanks + node->lead;
        return node;
    }
};

} // namespace

// The parser keeps references to `text` and `context`, so it must not outlive this call.
std::unique_ptr<Node> parseFormula(const QString& text, bool r1c1, SheetId sheet, CellPos at,
                                   const FormulaContext& context) {
    return Parser(text, r1c1, sheet, at, context).run();
}

} // namespace xl::fx
