/*
 * Builds the title from the outermost scene inwards, skipping scenes without a title text or with
 * an empty one, so no separator is left dangling.
 */
#include "app/WindowTitle.h"

#include "app/CommonBasisScene.h"
#include "app/ShellText.h"
#include "data/XmlManager.h"

std::string WindowTitle(const CommonBasisScene* scene) {
    XmlManager* xml = XmlManager::Instance();
    std::string title = xml->GetText(ShellText::kTitleGame);
    if (title.empty()) title = "Marchfold";
    for (const CommonBasisScene* s = scene; s; s = s->IsSon() ? s->GetSon() : nullptr) {
        if (!s->TitleText()) continue;
        // Looked up on each call, so the title follows the current texts.
        const std::string name = xml->GetText(s->TitleText());
        if (!name.empty()) title += " - " + name;
    }
    return title;
}
