#pragma once
// The loaded design whole as one text: its source and file, every component's identity and
// attributes as loaded and as edited, the notes, the document attributes, the text the write-back
// compares with, the variants and the load's account. Two texts alike are the same design.
#include "import/DesignSources.h"
#include "import/DesignState.h"

#include <QString>
#include <QStringList>

inline QString loadedDesignText() {
    QStringList lines;
    const DesignState::Source source = DesignState::TakeSource();
    const DesignSources::Source* row = DesignSources::Loaded();
    lines << (row ? row->tab : QStringLiteral("-")) + u'|' + DesignState::DesignFile();
    lines << QStringList{source.ffnAD, source.fnAD,       source.ffnOC,    source.ffnEX,
                         source.ffnKC, source.sPcadTitle, source.sPcadApp, source.sEcadWindowTitle}
                 .join(u'|');
    QString flags;
    for (const bool flag :
         {source.bFromAD, source.bFromDX, source.bFromOC, source.bFromPC, source.bFromEX, source.bFromKC})
        flags += flag ? u'1' : u'0';
    lines << flags;
    for (const auto& comp : Common::arrComponents) {
        if (!comp) {
            lines << QStringLiteral("-");
            continue;
        }
        const clsComponentSCH& c = *comp;
        lines << QStringList{c.RefDes,       c.StringRefDes, c.StringCompoundRefDes,
                             c.aTitle(),     c.aType1(),     c.aSType(),
                             c.aValue(),     c.aToler(),     c.aAddit(),
                             c.aDocum(),     c.aNote(),      c.aSupp(),
                             c.aCode(),      c.aProdVars(),  c.aTitleFile(),
                             c.aSTypeFile(), c.aAdditFile(), c.aDocumFile(),
                             c.aNoteFile(),  c.FGTitle(),    c.FuncGroupsIndexes}
                     .join(u'|');
    }
    lines << Start::arrNotes.join(u'|');
    for (const clsAttDoc* doc : {&Start::oAttDoc, &WriteBack::loadedDocument.doc})
        for (int f = 0; f < clsAttDoc::FieldCount; ++f)
            lines << doc->get(clsAttDoc::Field(f));
    lines << WriteBack::loadedDocument.sXmlProds + u'|' + WriteBack::loadedDocument.notes.join(u'|');
    for (const ProductVariants::Variant& v : DesignState::variants)
        lines << v.number + u'|' + v.cipher + u'|' + v.literal + u'|' + QString::number(v.checked) + u'|' +
                     QString::number(v.bold) + u'|' + v.listed;
    lines << LoadAccount::loaded.Text();
    return lines.join(u'\n');
}
