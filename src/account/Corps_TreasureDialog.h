#pragma once
// The player's treasure store, page by page, by tab: carried by no hero,
// carried by one, grade 2 and up, grade 1, grade 0. Each treasure can be
// sold for its price after a confirmation (127); "Button_clean" takes every
// treasure off its hero (128). The count shows against the capacity.
#include <memory>

#include "account/Corps_Tabs.h"
#include "app/CommonBasisScene.h"

namespace engine {
class ListView;
class Node;
class Text;
class Widget;
} // namespace engine

class Corps_TreasureDialog : public CommonBasisScene {
public:
    enum class _Son { ConfirmSell = 0 };
    enum _Tab { kFree = 0, kCarried = 1, kGrade2Up = 2, kGrade1 = 3, kGrade0 = 4, kTabCount = 5 };

    static std::shared_ptr<Corps_TreasureDialog> create();
    void OpenInit() override;
    void OnButton_back(engine::Widget* sender);
    void OnButton_clean(engine::Widget* sender);
    void OnButton_sell(int treasureId);

protected:
    void OnMessage(unsigned short type, Sm_r& reader) override;
    void OnSonResult(int code, const DialogResult& result) override;

private:
    bool init();
    void CreateLVTreasure();
    void AddLVTreasure(int rows);

    engine::ListView* list_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
    engine::Text* count_ = nullptr;
    corps_lists::Tabs tabs_;
};
