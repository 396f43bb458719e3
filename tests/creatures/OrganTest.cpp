/*
 * Checks how an upgrade becomes an organ on the body: which place it takes, what it strengthens,
 * and what happens when no place is free. Upgrade puts an organ of the wanted kind on a side or
 * top place and takes that place off its list, so the tests read the outcome from the player's
 * organs, sides and tops. Counting organs can replace the real ones, but only before the pool
 * first starts.
 */
#include <cmath>
#include <string>

#include "BodyFixture.h"
#include "creatures/Organ.h"
#include "engine/core/Maths.h"
#include "engine/feedback/MeshRenderer.h"

namespace cf {
namespace {

// An organ that counts how often it is used.
class CountingOrgan : public Organ {
public:
    int uses = 0;
    void Use(Creature* owner) override {
        // The base runs too, so counting is added to the ordinary behaviour and does not replace
        // it.
        Organ::Use(owner);
        ++uses;
    }
};

// The id is the name of the kind, the same key the pool is asked with, so this template can take
// the place of the real one. The lambda captures type and name by value because it runs after this
// function has returned.
Template Counting(UpgradeType type) {
    const std::string name(NameOf(type));
    return {name, 0, [type, name](Scene& scene, Transform* parent) -> GameObject& {
                GameObject& root = scene.CreateObject(name, parent);
                root.AddComponent<CountingOrgan>().type = type;
                return root;
            }};
}

class OrganTest : public BodyFixture {
protected:
    // Replaces the template of a kind before the pool first starts.
    void Use(const Template& replacement) {
        // Templates are matched by id, and a replacement whose id is not in the list changes
        // nothing.
        for (Template& prefab : pool->prefabs)
            if (prefab.id == replacement.id) prefab = replacement;
    }
    // Cells stand one spacing apart, and the first offers no top place, so a row of three has two.
    // Settle comes before MergeSides because merging goes by position, and the places of a growing
    // cell are not yet where they belong.
    void Row(int count) {
        for (int k = 0; k < count; ++k)
            player->AddCell(Around({0, 0, 0}, 0) * static_cast<float>(k));
        Settle();
        player->MergeSides();
    }
    // The index follows the order in which organs were attached. The kind must have been replaced
    // with Counting, as the cast gives null for any other organ. Inside the fixture this name
    // hides the class, which is why tests below write cf::Organ.
    CountingOrgan& Organ(size_t index) {
        return *dynamic_cast<CountingOrgan*>(player->organs.at(index));
    }
};

TEST_F(OrganTest, StrengtheningReRunsEveryWeaponOfItsKindOnly) {
    Use(Counting(UpgradeType::Sword));
    Use(Counting(UpgradeType::Bow));
    Row(3);
    player->Upgrade(UpgradeType::SwordLength, false);  // no sword yet: only its own place
    player->Upgrade(UpgradeType::Sword, false);
    player->Upgrade(UpgradeType::Sword, false);
    player->Upgrade(UpgradeType::Bow, false);
    player->Upgrade(UpgradeType::SwordLength, false);
    // Organ 0 is the first SwordLength, 1 and 2 are the swords, and 3 is the bow. Each sword is
    // used once when attached and again when the second SwordLength arrives, which makes 2, while
    // the bow stays at 1.
    EXPECT_EQ(Organ(1).uses, 2);
    EXPECT_EQ(Organ(2).uses, 2);
    EXPECT_EQ(Organ(3).uses, 1);
    EXPECT_EQ(Organ(1).creature.get(), player);
    // The row offered two top places, and the two SwordLength organs took them.
    EXPECT_TRUE(player->tops.empty());
}

TEST_F(OrganTest, MoverAndTurnerRaiseTheirSpeeds) {
    Row(2);
    player->Upgrade(UpgradeType::Move, false);
    player->Upgrade(UpgradeType::Turn, false);
    player->Upgrade(UpgradeType::Turn, false);
    EXPECT_FLOAT_EQ(player->moveSpeed, 3 + 1);
    // Each turner adds 36, so two of them raise 90 to 162.
    EXPECT_FLOAT_EQ(player->turnSpeed, 90 + 2 * 36);
}

TEST_F(OrganTest, EveryKindHasItsOwnTemplateAndSortOfPlace) {
    for (int i = 0; i < upgradeTypeCount; ++i) {
        const auto type = static_cast<UpgradeType>(i);
        SCOPED_TRACE(std::string(NameOf(type)));
        auto* organ =
            pool->Get<cf::Organ>(std::string(NameOf(type)), &scene.CreateObject().transform());
        ASSERT_NE(organ, nullptr);
        EXPECT_EQ(organ->type, type);
        // A kind that strengthens another belongs on top, and every other kind belongs on a side.
        EXPECT_EQ(organ->onTop, cf::Organ::Strengthens(type).has_value());
        EXPECT_EQ(organ->id, NameOf(type));
    }
}

TEST_F(OrganTest, EveryKindLooksDifferent) {
    std::vector<std::string> looks;
    for (int i = 0; i < upgradeTypeCount; ++i) {
        const auto type = static_cast<UpgradeType>(i);
        auto* organ =
            pool->Get<cf::Organ>(std::string(NameOf(type)), &scene.CreateObject().transform());
        ASSERT_NE(organ->model, nullptr);
        // The sword and the shield set their model's scale outright when used.
        if (type == UpgradeType::Sword || type == UpgradeType::Shield) {
            // Any other scale in the template would be lost at the first use.
            EXPECT_EQ(organ->model->transform().localScale(), glm::vec3(1));
        }
        std::vector<MeshRenderer*> meshes;
        organ->gameObject().GetComponentsInChildren(meshes);
        // The look joins each mesh kind with its colour folded into one number: (1, 0.5, 0)
        // becomes 100 + 5 + 0 = 105. Position and size are left out, so two kinds that differ only
        // in those count as alike.
        std::string look;
        for (MeshRenderer* mesh : meshes) {
            const glm::vec4 c = mesh->color;
            look += std::to_string(static_cast<int>(mesh->mesh)) + ":" +
                    std::to_string(static_cast<int>(c.x * 100 + c.y * 10 + c.z)) + " ";
        }
        for (const std::string& other : looks)
            EXPECT_NE(look, other) << NameOf(type);
        looks.push_back(look);
    }
}

TEST_F(OrganTest, WithoutAFreePlaceOfItsSortTheOrganStaysInThePool) {
    player->AddCell({0, 0, 0});  // a lone first cell has no top place
    player->Upgrade(UpgradeType::MultiShot, false);
    EXPECT_TRUE(player->organs.empty());
    EXPECT_EQ(player->sides.size(), 6u);
    // With the list emptied by hand, a sword has no side place to go to either.
    player->sides.clear();
    player->Upgrade(UpgradeType::Sword, false);
    EXPECT_TRUE(player->organs.empty());
}

TEST_F(OrganTest, AttachedOrganTakesItsPlaceOutOfTheFreeList) {
    Row(3);
    // Counted after the merge in Row, so the difference below comes from the sword alone.
    const size_t sides = player->sides.size();
    player->Upgrade(UpgradeType::Sword, false);
    player->Upgrade(UpgradeType::ShieldWidth, false);
    ASSERT_EQ(player->organs.size(), 2u);
    EXPECT_EQ(player->sides.size(), sides - 1);
    EXPECT_EQ(player->tops.size(), 1u);
    Transform* sidePlace = player->organs[0]->transform().parent();
    Transform* topPlace = player->organs[1]->transform().parent();
    // A search from the back that starts at 0 can match only at the front, so this tests for a
    // prefix.
    EXPECT_EQ(sidePlace->gameObject().name.rfind("Side", 0), 0u);
    EXPECT_EQ(topPlace->gameObject().name, "Top");
    EXPECT_NE(topPlace, CellAt(0).top);
}

struct Place {
    float score;     // |facing · cell forward − forwardDot| for forwardDot 1
    float distance;  // from the creature's centre
};

struct Choice {
    std::string name;
    std::vector<Place> places;
    size_t chosen;
};

// Among close scores the nearer place wins, and otherwise the better score does. Closeness is
// judged against the best place so far, not the best score overall: in the chain 0.04 replaces
// 0.0, then 0.08 replaces 0.04, though 0.08 would be too far from 0.0 to win directly.
TEST_F(OrganTest, BestSidePlacePrefersAlignmentThenNearnessWithinATolerance) {
    const std::vector<Choice> cases = {
        {"close scores, the later nearer", {{0.02f, 2}, {0.06f, 1}}, 1},
        {"close scores, the earlier nearer", {{0.06f, 1}, {0.02f, 2}}, 0},
        {"close scores, the better one nearer", {{0.02f, 1}, {0.06f, 2}}, 0},
        {"much better score wins from afar", {{0.3f, 1}, {0.0f, 3}}, 1},
        {"much better score first stays", {{0.0f, 3}, {0.3f, 1}}, 0},
        {"equal places: the first", {{0.1f, 2}, {0.1f, 2}}, 0},
        {"chain of near ties", {{0.0f, 3}, {0.04f, 2}, {0.08f, 1}}, 2},
    };
    for (const Choice& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives back the organ of the previous case, so the count of one below holds for each
        // case.
        player->Clear();
        GameObject& cell = scene.CreateObject("Cell", player->model);
        std::vector<Transform*> places;
        for (const Place& p : c.places) {
            Transform& place = scene.CreateObject("Side", &cell.transform()).transform();
            // Turns the score back into an angle: the cosine of the yaw must be 1 - score, so 0.02
            // needs about 11.5 degrees.
            const float yaw = std::acos(1 - p.score) * Maths::rad2Deg;
            place.SetLocalEulerAngles({0, yaw, 0});
            place.SetLocalPosition({0, 0, p.distance});
            places.push_back(&place);
        }
        // Set directly, so that the choice is made among exactly the places of this case and in
        // their order.
        player->sides = places;
        player->Upgrade(UpgradeType::Sword, false);
        ASSERT_EQ(player->organs.size(), 1u);
        EXPECT_EQ(player->organs[0]->transform().parent(), places[c.chosen]);
        EXPECT_EQ(player->sides.size(), places.size() - 1);
    }
}

}  // namespace
}  // namespace cf
