#pragma once
// The status-bar panel that names the document last written: the file name whole, then its folder,
// shortened in the middle when the panel is too narrow for it (the whole line so shortened when
// not even the name fits); the tip holds the whole path.
#include <QLabel>

class DocumentPanel : public QLabel {
public:
    using QLabel::QLabel;
    void setDocument(const QString& path);
    // The document named, empty before the first.
    const QString& document() const { return path_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();
    QString path_;
};
