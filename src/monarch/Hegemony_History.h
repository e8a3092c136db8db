#pragma once
// The history dialogs of the hegemonies, one list each: the own hegemony's
// integral records (172) and loss records (173), the past hegemonies (170)
// and the former players (171). Each asks for its list when it opens and
// rebuilds the list when the list arrives; "Button_back" closes it.
#include <memory>
#include <string>
#include <utility>

#include "app/CommonBasisScene.h"
#include "monarch/MonarchWire.h"

namespace engine {
class ListView;
class Node;
class Widget;
} // namespace engine

class Hegemony_History : public CommonBasisScene {
public:
    static constexpr engine::Color3B kOwnRow{0, 255, 0};
    static constexpr engine::Color3B kRow{139, 105, 20};
    static constexpr engine::Color3B kGood{0, 255, 0};
    static constexpr engine::Color3B kNews{255, 255, 0};
    static constexpr engine::Color3B kBad{255, 0, 0};

    void OpenInit() override;
    // Rebuilds the list from the hegemony records.
    void CreateLVSelect();

protected:
    Hegemony_History(MonarchRequest request, unsigned short message) : request_(std::move(request)), message_(message) {}
    template <class T> static std::shared_ptr<T> Make(const std::string& layout) {
        auto dialog = std::shared_ptr<T>(new T());
        return dialog->init(layout) ? dialog : nullptr;
    }
    // Appends the rows.
    virtual void FillRows() = 0;
    // A visible row of the list, tagged.
    engine::Widget* AddRow(int tag);

    void OnMessage(unsigned short type, Sm_r& reader) override;

private:
    bool init(const std::string& layout);

    MonarchRequest request_;
    unsigned short message_ = 0;
    engine::ListView* list_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
};

class Hegemony_Integral : public Hegemony_History {
public:
    static std::shared_ptr<Hegemony_Integral> create();

private:
    friend class Hegemony_History;
    Hegemony_Integral();
    void FillRows() override;
};

class Hegemony_Loss : public Hegemony_History {
public:
    static std::shared_ptr<Hegemony_Loss> create();

private:
    friend class Hegemony_History;
    Hegemony_Loss();
    void FillRows() override;
};

class Hegemony_OldMonarch : public Hegemony_History {
public:
    static std::shared_ptr<Hegemony_OldMonarch> create();

private:
    friend class Hegemony_History;
    Hegemony_OldMonarch();
    void FillRows() override;
};

class Hegemony_OldUser : public Hegemony_History {
public:
    static std::shared_ptr<Hegemony_OldUser> create();

private:
    friend class Hegemony_History;
    Hegemony_OldUser();
    void FillRows() override;
};
