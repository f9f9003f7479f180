#pragma once
// A button of a dialog (BUTTON): a push button, check box or radio button, as its style says.
// Internal to the layer.

#include "platform/qt/widget_adapter.h"

struct DialogItemTemplate;
class DialogWidget;

class ButtonAdapter : public WidgetAdapter {
public:
    ButtonAdapter(const DialogItemTemplate& item, DialogWidget& window, const NotifyDialog& notify);

    void ShowAsDefault(bool bDefault) override;
    QAbstractButton* Button() const override;
    bool IsRadio() const override;
    bool IsPushButton() const override;

protected:
    void ShowText(const CString& strText) override;

private:
    unsigned long m_nKind; // BS_ bits
};
