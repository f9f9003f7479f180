#pragma once
// A list box of a dialog (LISTBOX): a QListWidget of single selection. Internal to the layer.

#include "platform/qt/widget_adapter.h"

struct DialogItemTemplate;
class DialogWidget;
class QListWidget;

class ListBoxAdapter : public WidgetAdapter {
public:
    ListBoxAdapter(const DialogItemTemplate& item, DialogWidget& window,
                   const NotifyDialog& notify);

    bool IsNamedByLabel() const override { return true; }
    void Place(const QRect& rcPlace) override;

private:
    QListWidget* List() const;
    void FitWholeRows();

    bool m_bWholeRows;
};
