#include "platform/combo_box.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "platform/qt/handles.h"
#include "platform/qt/std_text.h"
#include "platform/qt/text_positions.h"
#include "platform/qt/typing_limit.h"

namespace {

QComboBox* Combo(const CWnd* pWnd)
{
    return WidgetOf<QComboBox>(pWnd->GetSafeHwnd());
}

// Qt's combo box changes its edit text when the current entry moves or goes; ours keeps
// the text the user sees, as list operations never touch the edit field.
class KeepEditText {
public:
    explicit KeepEditText(QComboBox* pCombo)
        : m_pCombo(pCombo),
          m_strText(pCombo->currentText()),
          m_nCursor(pCombo->lineEdit() ? pCombo->lineEdit()->cursorPosition() : 0)
    {
    }
    ~KeepEditText()
    {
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

int CComboBox::AddString(const CString& strItem)
{
    return InsertString(-1, strItem);
}

int CComboBox::InsertString(int nIndex, const CString& strItem)
{
    QComboBox* pCombo = Combo(this);
    if (pCombo == nullptr || nIndex < -1 || nIndex > pCombo->count())
        return CB_ERR;
    if (nIndex == -1)
        nIndex = pCombo->count();
    QSignalBlocker blocker(pCombo);
    TypingLimit::Bypass bypass(pCombo->lineEdit());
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
    QSignalBlocker blocker(pCombo);
    TypingLimit::Bypass bypass(pCombo->lineEdit());
    KeepEditText keep(pCombo);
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

int CComboBox::SetCurSel(int nSelect)
{
    QComboBox* pCombo = Combo(this);
    if (pCombo == nullptr || nSelect < -1 || nSelect >= pCombo->count())
        return CB_ERR;
    QSignalBlocker blocker(pCombo);
    TypingLimit::Bypass bypass(pCombo->lineEdit());
    pCombo->setCurrentIndex(nSelect);
    if (nSelect == -1)
        pCombo->setEditText(QString());
    else
        pCombo->setEditText(pCombo->itemText(nSelect)); // also when it was current already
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

BOOL CComboBox::LimitText(int nMaxChars)
{
    QComboBox* pCombo = Combo(this);
    if (pCombo == nullptr || pCombo->lineEdit() == nullptr)
        return FALSE;
    TypingLimit::Apply(pCombo->lineEdit(), nMaxChars);
    return TRUE;
}
