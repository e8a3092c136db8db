#pragma once
// The player's samsara skills, page by page, bound to no corps (tab 0) or to
// one (tab 1), with the selected skill's description. A skill can be put
// into the samsara shop after a confirmation (132); "Button_clean" unbinds
// every skill from its corps (133). The count shows against the capacity.
#include <memory>

#include "account/Corps_Tabs.h"
#include "app/CommonBasisScene.h"

namespace engine {
class ListView;
class Node;
class Text;
class Widget;
} // namespace engine

class Corps_SamsaraDialog : public CommonBasisScene {
public:
    enum class _Son { ConfirmSell = 0 };

    static std::shared_ptr<Corps_SamsaraDialog> create();
    void OpenInit() override;
    void OnButton_back(engine::Widget* sender);
    void OnButton_clean(engine::Widget* sender);
    void OnButton_sell(int samsaraId);

protected:
    void OnMessage(unsigned short type, Sm_r& reader) override;
    void OnSonResult(int code, const DialogResult& result) override;

private:
    bool init();
    void CreateLVSamsara();
    void AddLVSamsara(int rows);
    void LVSelectItem(engine::Widget* row);

    engine::ListView* list_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
    engine::Text* count_ = nullptr;
    engine::Text* tips_ = nullptr;
    corps_lists::Tabs tabs_;
};
