/*
 * Runs the program's combo box calls on a QComboBox. ComboBoxAdapter sets the widget up from its
 * template, and the CComboBox methods find it again by handle, check their arguments and report
 * CB_ERR, FALSE or an empty text on failure. Qt ties the edit field to the current entry, while
 * the callers expect list and text to be separate. So the methods that change the list or the
 * selection block the combo's signals, and inserting and deleting also put the edit text back with
 * KeepEditText.
 */
#include "platform/combo_box.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

#include "platform/dialog_template.h"
#include "platform/qt/control_kinds.h"
#include "platform/qt/dialog_widget.h"
#include "platform/qt/handles.h"
#include "platform/qt/quiet_control_events.h"
#include "platform/qt/std_text.h"
#include "platform/qt/text_positions.h"
#include "platform/qt/typing_limit.h"
#include "platform/qt/widget_adapter.h"

namespace {

QComboBox* Combo(const CWnd* pWnd)
{
    return WidgetOf<QComboBox>(pWnd->GetSafeHwnd());
}

// COMBOBOX: a QComboBox, editable unless it is a drop-down list.
class ComboBoxAdapter : public WidgetAdapter {
public:
    ComboBoxAdapter(const DialogItemTemplate& item, DialogWidget& window)
        : WidgetAdapter(new QComboBox(&window), item.pszText)
    {
        QComboBox* pCombo = Combo();
        constexpr unsigned long kDropDownList = 0x3UL;
        // Both low bits must be set for a plain list: 2 & 3 is 2, so that box is editable, while 3
        // is not. Without an edit field lineEdit() is null, hence the checks further down.
        pCombo->setEditable((item.dwStyle & kDropDownList) != kDropDownList);
        pCombo->setInsertPolicy(QComboBox::NoInsert); // the program fills the list itself
        pCombo->setDuplicatesEnabled(true);
        if (pCombo->isEditable()) {
            // Qt gives an editable combo a completer of its own, which would add to what the user
            // types.
            pCombo->setCompleter(nullptr);
            TypingLimit::Apply(pCombo->lineEdit(), 0);
        }
        // The template's height includes the dropped-down list.
        const DialogBaseUnits& units = window.BaseUnits();
        // With a template height of 200 pixels, a closed box of 30 and a base unit of 16, the list
        // shows 170 / 16 = 10 rows. The inner max avoids a division by zero, the outer one keeps
        // one row when the height leaves no room for a list.
        int nListHeight = DialogUnitsToPixelsY(item.cy, units) - pCombo->sizeHint().height();
        pCombo->setMaxVisibleItems(std::max(1, nListHeight / std::max(1, units.cy)));
    }

    // Asks the widget, as the user may have typed or chosen since the text was last set.
    CString GetText() const override { return ToStdString(Combo()->currentText()); }
    void SetAccessibleName(const QString& strName) override
    {
        WidgetAdapter::SetAccessibleName(strName);
        // In an editable box the focus is in the inner edit field, so that needs the name too.
        if (QLineEdit* pEdit = Combo()->lineEdit())
            pEdit->setAccessibleName(strName);
    }
    bool IsNamedByLabel() const override { return true; }
    void TakeFocus() override
    {
        WidgetAdapter::TakeFocus();
        if (QLineEdit* pEdit = Combo()->lineEdit()) {
            QuietControlEvents quiet(Combo(), pEdit); // the focus is told, or was there already
            pEdit->selectAll();
        }
    }
    void Place(const QRect& rcPlace) override
    {
        QRect rc = rcPlace;
        // The rectangle may come with the list's height included; the closed box takes no more
        // than its natural height, and a lower rectangle is kept as it is.
        rc.setHeight(std::min(rc.height(), Combo()->sizeHint().height()));
        WidgetAdapter::Place(rc);
    }

protected:
    void ShowText(const CString& strText) override
    {
        TypingLimit::Bypass bypass(Combo()->lineEdit());
        Combo()->setEditText(QString::fromStdString(strText));
    }

private:
    QComboBox* Combo() const { return static_cast<QComboBox*>(Widget()); }
};

// Qt's combo box changes its edit text when the current entry moves or goes; ours keeps
// the text the user sees, as list operations never touch the edit field.
class KeepEditText {
public:
    // Must be made before the list changes, as it records the text and cursor that the destructor
    // puts back.
    explicit KeepEditText(QComboBox* pCombo)
        : m_pCombo(pCombo),
          m_strText(pCombo->currentText()),
          m_nCursor(pCombo->lineEdit() ? pCombo->lineEdit()->cursorPosition() : 0)
    {
    }
    ~KeepEditText()
    {
        // An unchanged text is not written again, which would also move the cursor to the end.
        if (m_pCombo->currentText() == m_strText)
            return;
        TypingLimit::Bypass bypass(m_pCombo->lineEdit());
        m_pCombo->setEditText(m_strText);
        if (QLineEdit* pEdit = m_pCombo->lineEdit())
            pEdit->setCursorPosition(m_nCursor);
    }

private:
    QComboBox* m_pCombo;
    QString m_strText;
    int m_nCursor;
};

} // namespace

MadeControl MakeComboBox(const DialogItemTemplate& item, DialogWidget& window)
{
    return {std::make_unique<CComboBox>(), new ComboBoxAdapter(item, window)};
}

// Inserts before nIndex, or at the end for -1: in a list of three, -1 becomes 3. Returns the index
// used.
int CComboBox::InsertString(int nIndex, const CString& strItem)
{
    QComboBox* pCombo = Combo(this);
    if (pCombo == nullptr || nIndex < -1 || nIndex > pCombo->count())
        return CB_ERR;
    if (nIndex == -1)
        nIndex = pCombo->count();
    QuietControlEvents quiet(pCombo, pCombo->lineEdit(), pCombo->view());
    QSignalBlocker blocker(pCombo);
    TypingLimit::Bypass bypass(pCombo->lineEdit());
    // Declared last, so destroyed first: the text is restored while the signals are still blocked
    // and the other guards are in place.
    KeepEditText keep(pCombo);
    bool bWasEmpty = pCombo->count() == 0;
    pCombo->insertItem(nIndex, QString::fromStdString(strItem));
    if (bWasEmpty)
        pCombo->setCurrentIndex(-1); // the first entry does not become the selection
    return nIndex;
}

int CComboBox::DeleteString(int nIndex)
{
    QComboBox* pCombo = Combo(this);
    if (pCombo == nullptr || nIndex < 0 || nIndex >= pCombo->count())
        return CB_ERR;
    QuietControlEvents quiet(pCombo, pCombo->lineEdit(), pCombo->view());
    QSignalBlocker blocker(pCombo);
    TypingLimit::Bypass bypass(pCombo->lineEdit());
    KeepEditText keep(pCombo);
    // Asked before the removal, after which Qt has already moved the selection to a neighbour.
    // Deleting the current entry leaves none selected; deleting an earlier one only shifts the
    // index, so current 3 becomes 2 when entry 1 goes.
    bool bWasCurrent = pCombo->currentIndex() == nIndex;
    pCombo->removeItem(nIndex);
    if (bWasCurrent)
        pCombo->setCurrentIndex(-1);
    return pCombo->count();
}

int CComboBox::GetCount() const
{
    QComboBox* pCombo = Combo(this);
    return pCombo == nullptr ? CB_ERR : pCombo->count();
}

// Finds the next entry that begins with the prefix, in either case, going round the end of the
// list. The entry at nStartAfter is tried last; an index out of range counts as -1, which starts
// at the top.
int CComboBox::FindString(int nStartAfter, const CString& strPrefix) const
{
    QComboBox* pCombo = Combo(this);
    if (pCombo == nullptr)
        return CB_ERR;
    int nCount = pCombo->count();
    if (nStartAfter < -1 || nStartAfter >= nCount)
        nStartAfter = -1;
    QString strWanted = QString::fromStdString(strPrefix);
    for (int nStep = 1; nStep <= nCount; ++nStep) {
        // With five entries and a start after 3 the order is 4, 0, 1, 2, 3. An empty list never
        // enters the loop, so there is no remainder by zero.
        int i = (nStartAfter + nStep) % nCount;
        if (pCombo->itemText(i).startsWith(strWanted, Qt::CaseInsensitive))
            return i;
    }
    return CB_ERR;
}

CString CComboBox::GetLBText(int nIndex) const
{
    QComboBox* pCombo = Combo(this);
    if (pCombo == nullptr || nIndex < 0 || nIndex >= pCombo->count())
        return CString();
    return ToStdString(pCombo->itemText(nIndex));
}

int CComboBox::GetCurSel() const
{
    QComboBox* pCombo = Combo(this);
    return pCombo == nullptr ? CB_ERR : pCombo->currentIndex();
}

// Selects an entry and shows its text; -1 clears both and is also returned as the result. The
// combo's signals are blocked, so slots connected to it do not run for the program's own change.
int CComboBox::SetCurSel(int nSelect)
{
    QComboBox* pCombo = Combo(this);
    if (pCombo == nullptr || nSelect < -1 || nSelect >= pCombo->count())
        return CB_ERR;
    QSignalBlocker blocker(pCombo);
    TypingLimit::Bypass bypass(pCombo->lineEdit());
    pCombo->setCurrentIndex(nSelect);
    // Also when it was current already, as the text may have been edited since; but a text
    // shown already is not written again, which a screen reader would hear as deleted and
    // typed anew.
    QString strText = nSelect == -1 ? QString() : pCombo->itemText(nSelect);
    if (pCombo->currentText() != strText)
        pCombo->setEditText(strText);
    return nSelect;
}

BOOL CComboBox::SetEditSel(int nStart, int nEnd)
{
    QComboBox* pCombo = Combo(this);
    if (pCombo == nullptr || pCombo->lineEdit() == nullptr)
        return FALSE;
    platform_internal::SelectInLineEdit(pCombo->lineEdit(), nStart, nEnd);
    return TRUE;
}

// Sets the limit for typing in the edit field; a drop-down list has none and gives FALSE. The
// methods above hold a Bypass while they write texts themselves.
BOOL CComboBox::LimitText(int nMaxChars)
{
    QComboBox* pCombo = Combo(this);
    if (pCombo == nullptr || pCombo->lineEdit() == nullptr)
        return FALSE;
    TypingLimit::Apply(pCombo->lineEdit(), nMaxChars);
    return TRUE;
}
