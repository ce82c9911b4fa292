/*
 * Turns a formula tree back into its text. formulaText makes one Writer, whose node() walks the
 * tree depth first and appends each part to a single buffer that starts as "=". The lead, opLead
 * and closeLead kept in the nodes are put back in their places, and parentheses come from Paren
 * and Call nodes, not from operator precedence. A tree built by code therefore needs a Paren node
 * wherever grouping matters.
 */
#include "platform/excel/FormulaText.h"
#include "platform/excel/FormulaRefText.h"
#include "platform/vb/VbNumber.h"

namespace xl::fx {
namespace {

const char16_t* opText(Op op) {
    switch (op) {
    case Op::Add:
    case Op::Plus:
        return u"+";
    case Op::Sub:
    case Op::Neg:
        return u"-";
    case Op::Mul:
        return u"*";
    case Op::Div:
        return u"/";
    case Op::Pow:
        return u"^";
    case Op::Concat:
        return u"&";
    case Op::Eq:
        return u"=";
    case Op::Ne:
        return u"<>";
    case Op::Lt:
        return u"<";
    case Op::Gt:
        return u">";
    case Op::Le:
        return u"<=";
    case Op::Ge:
        return u">=";
    case Op::Percent:
        return u"%";
    }
    return u"";
}

class Writer {
public:
    Writer(bool r1c1, SheetId sheet, CellPos at, const FormulaContext& context)
        : r1c1_(r1c1), sheet_(sheet), at_(at), context_(context) {}

    void node(const Node& n) {
        out_ += n.lead;
        switch (n.kind) {
        case Node::Kind::Number:
            // A comma from CStr becomes a point, because a comma in a formula separates arguments:
            // 1,5 inside a call would read as two of them.
            out_ += vb::CStr(n.number).replace(u',', u'.');
            break;
        case Node::Kind::Text:
            // Quotes inside the text are doubled, so a"b is written "a""b".
            out_ += u'"' + QString(n.text).replace(u'"', QStringLiteral("\"\"")) + u'"';
            break;
        case Node::Kind::Bool:
            out_ += n.boolean ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            break;
        case Node::Kind::Error:
            out_ += QString::fromUtf16(errorLiteral(n.error));
            break;
        case Node::Kind::Ref:
            reference(n.ref);
            break;
        case Node::Kind::Name:
            out_ += n.text;
            break;
        // An omitted argument adds nothing but its lead; the commas of the call around it keep its
        // place, as in F(1,,2).
        case Node::Kind::Missing:
            break;
        case Node::Kind::Unary:
            // Percent follows its operand while the other unary signs precede it: Neg over Percent
            // over 5 gives -5%.
            if (n.op != Op::Percent) out_ += QString::fromUtf16(opText(n.op));
            node(*n.args[0]);
            if (n.op == Op::Percent) out_ += u'%';
            break;
        case Node::Kind::Binary:
            // Mul over an Add of 1 and 2 with no Paren between them, times 3, would come out as
            // 1+2*3.
            node(*n.args[0]);
            out_ += n.opLead + QString::fromUtf16(opText(n.op));
            node(*n.args[1]);
            break;
        case Node::Kind::Call:
            out_ += n.text + u'(';
            for (size_t i = 0; i < n.args.size(); ++i) {
                if (i > 0) out_ += u',';
                node(*n.args[i]);
            }
            out_ += n.closeLead + u')';
            break;
        case Node::Kind::Paren:
            out_ += u'(';
            node(*n.args[0]);
            out_ += n.closeLead + u')';
            break;
        }
    }

    QString result() const { return out_; }

private:
    bool r1c1_;
    SheetId sheet_;
    CellPos at_;
    const FormulaContext& context_;
    QString out_ = QStringLiteral("=");

    void reference(const Reference& ref) {
        if (ref.sheet != 0) {
            // A sheet without a name to show turns the whole reference into a bare #REF!, while a
            // deleted reference on a named sheet keeps its prefix, as in Data!#REF!.
            const QString name = context_.sheetName(ref.sheet, sheet_);
            if (name.isEmpty()) {
                out_ += QStringLiteral("#REF!");
                return;
            }
            out_ += quotedSheetName(name) + u'!';
        }
        if (ref.deleted) {
            out_ += QStringLiteral("#REF!");
            return;
        }
        if (ref.whole != Reference::Whole::None) {
            out_ += r1c1_ ? r1c1WholeText(ref) : a1WholeText(ref, at_);
            return;
        }
        out_ += cell(ref.first);
        // The sheet prefix is written once, before the first corner: Data!A1:B3.
        if (ref.area) out_ += u':' + cell(ref.last);
    }

    QString cell(const CellRef& c) const { return r1c1_ ? r1c1CellText(c) : a1CellText(c, at_); }
};

} // namespace

const char16_t* errorLiteral(ErrorValue e) {
    switch (e) {
    case ErrorValue::Null:
        return u"#NULL!";
    case ErrorValue::Div0:
        return u"#DIV/0!";
    case ErrorValue::Value:
        return u"#VALUE!";
    case ErrorValue::Ref:
        return u"#REF!";
    case ErrorValue::Name:
        return u"#NAME?";
    case ErrorValue::Num:
        return u"#NUM!";
    case ErrorValue::NA:
        return u"#N/A";
    }
    return u"#VALUE!";
}

QString formulaText(const Node& root, bool r1c1, SheetId sheet, CellPos at, const FormulaContext& context) {
    Writer writer(r1c1, sheet, at, context);
    writer.node(root);
    return writer.result();
}

} // namespace xl::fx
