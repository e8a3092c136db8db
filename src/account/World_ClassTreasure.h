#pragma once
// The class treasures of the world menu (son kind 4): every class treasure
// the account knows, highest id first, ten rows at first and three more each
// time the list is scrolled to its end. A row shows the grade the player sees
// (one higher for its creator) in that grade's colour, and its buy price; a
// buy confirmed in the message box (son 1) sends request 130. "Button_0"
// opens the creation dialog (son 0). Redrawn, from ten rows again, whenever
// the class treasures arrive (108).
#include <memory>
#include <vector>

#include "app/CommonBasisScene.h"

namespace engine {
class ListView;
class Node;
class Text;
class Widget;
} // namespace engine

class World_ClassTreasure : public CommonBasisScene {
public:
    enum class _Son { Create = 0, MessBox = 1 };
    static constexpr int kFirstRows = 10;
    static constexpr int kMoreRows = 3;

    static std::shared_ptr<World_ClassTreasure> create();
    void OpenInit() override { CreateLVTreasure(); }

    void CreateLVTreasure();
    // Appends up to n rows below the last one shown.
    void AddLVTreasure(int n);
    void OnButton_buy(engine::Widget* sender);
    void OnButton_0(engine::Widget* sender);
    void OnButton_back(engine::Widget* sender);
    CommonBasisScene* OpenSon(_Son son, std::vector<int> params = {});

protected:
    void OnMessage(unsigned short type, Sm_r& reader) override;
    void OnSonResult(int code, const DialogResult& result) override;

private:
    bool init();
    void FillRow(engine::Widget* row, int id);
    void LVTreasureSelectItem(engine::Widget* row);

    engine::ListView* list_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
    engine::Text* tips_ = nullptr;
};
