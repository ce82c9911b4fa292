#pragma once
// The generate dialog: the user chooses the document, its output, the specification sections,
// the counts, the signature dates to renew and the variants, and starts the generation. Every
// choice is stored the moment it is made, so the dialog opens with the last choices; Generate only
// hides it, Cancel unloads it.
#include "writer/DocumentKinds.h"
#include "writer/WorkWithEX_fill.h"
#include <QDialog>
#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QToolButton;
class frmMain;

class frmExec : public QDialog {
    Q_OBJECT
public:
    explicit frmExec(frmMain* owner);

    // The loaded dialog, or nullptr.
    static frmExec* Loaded();
    // Shows the loaded dialog as it was left, or loads a new one over the main window.
    static frmExec* Show(frmMain* owner);

    void Form_Load();
    void optDocOut_Click(int k);
    void optOutFor_Click(int m);
    void chkSect_Click(int i);
    void cboProdCount_Click();
    void cboForm4Count_Click();
    void cboForm5Count_Click();
    void chkDate_Click(int i);
    void lbVars_ItemCheck();
    void chkViewCiphers_Click();
    void cmdExecute_Click();
    void chkPdf_Click();
    // The PDF tick as the chosen form allows it.
    void showPdfTick();
    void cmdPreview_Click();
    void cmdCancel_Click();
    void CountVisible();
    void cboFirstPageNumberEnabled(bool e);

    QGroupBox* fraDoc;
    // The kinds the table offers, by their places.
    std::vector<QRadioButton*> optDocOut;
    std::array<QToolButton*, 6> chkSect{};
    QLabel* lblProdCount;
    QComboBox* cboProdCount;
    QLabel* lblForm4Count;
    QComboBox* cboForm4Count;
    QLabel* lblForm5Count;
    QComboBox* cboForm5Count;
    QGroupBox* fraForm;
    std::array<QRadioButton*, 3> optOutFor{};
    QCheckBox* chkPdf;
    QLabel* lblFirstPageNumber;
    QComboBox* cboFirstPageNumber;
    QGroupBox* fra;
    std::array<QCheckBox*, 6> chkDate{};
    std::array<QLabel*, 6> lblDate{};
    QGroupBox* fraVar;
    QCheckBox* chkViewCiphers;
    QListWidget* lbVars;
    QPushButton* cmdExecute;
    QPushButton* cmdPreview;
    QPushButton* cmdCancel;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    const DocumentKinds::Row& chosenKind() const;
    int tickedLines() const;
    // The group specification offered only with two executions or more ticked.
    void groupSpecEnabled();
    // The chosen document generated into the files given.
    // `forPrint`: formed for print whatever layout is chosen, as the preview shows the paper.
    void generate(const WorkWithEX::OutputFiles& files, bool forPrint = false);
    frmMain* main_;
    bool loading_ = false;
};
