/*
 * Maps template numbers to pointers without copying, so a registered template must outlive its
 * lookups.
 */
#include "platform/dialog_template.h"

#include <map>

namespace {

std::map<int, const DialogTemplate*>& Templates()
{
    // Built on first use, so it is ready even during static initialisation.
    static std::map<int, const DialogTemplate*> templates;
    return templates;
}

} // namespace

void RegisterDialogTemplate(const DialogTemplate* pTemplate)
{
    // A later template with the same nID replaces the earlier one.
    if (pTemplate != nullptr)
        Templates()[pTemplate->nID] = pTemplate;
}

const DialogTemplate* FindDialogTemplate(int nID)
{
    auto it = Templates().find(nID);
    return it == Templates().end() ? nullptr : it->second;
}
