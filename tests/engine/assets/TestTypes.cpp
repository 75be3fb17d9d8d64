/*
 * Binds the members of the test types to the string names by which reflection knows them. A chain
 * starts from `type`, names the base class where there is one, then adds fields and methods by
 * member pointer, so renaming a member breaks the build here while its string name stays as it
 * was. Members that only record what happened to an object are left out.
 */
#include "TestTypes.h"

#include "engine/core/Reflection.h"

// The values are spelled out and skip 1: Angry is the second name but has the value 2, so a
// position in the list can't stand in for the value.
QUORVEL_ENUM(Mood, {{"Calm", 0}, {"Angry", 2}});

QUORVEL_TYPE(Range) {
    type.Field<&Range::min>("min").Field<&Range::max>("max");
}

QUORVEL_TYPE(Tree) {
    type.Field<&Tree::value>("value").Field<&Tree::branches>("branches");
}

QUORVEL_TYPE(Settings) {
    type.Base<engine::Asset>()
        .Field<&Settings::count>("count")
        .Field<&Settings::others>("others")
        .Field<&Settings::part>("part")
        .Method<&Settings::Add>("Add");
}

QUORVEL_TYPE(Everything) {
    type.Base<engine::Behaviour>()
        .Field<&Everything::flag>("flag")
        .Field<&Everything::number>("number")
        .Field<&Everything::big>("big")
        .Field<&Everything::real>("real")
        .Field<&Everything::precise>("precise")
        .Field<&Everything::text>("text")
        .Field<&Everything::mood>("mood")
        .Field<&Everything::v2>("v2")
        .Field<&Everything::v3>("v3")
        .Field<&Everything::rotation>("rotation")
        .Field<&Everything::color>("color")
        .Field<&Everything::curve>("curve")
        .Field<&Everything::mask>("mask")
        .Field<&Everything::range>("range")
        .Field<&Everything::ranges>("ranges")
        .Field<&Everything::numbers>("numbers")
        .Field<&Everything::settings>("settings")
        .Field<&Everything::other>("other")
        .Field<&Everything::peer>("peer")
        .Field<&Everything::onPoke>("onPoke")
        .Field<&Everything::onCount>("onCount")
        .Field<&Everything::tree>("tree")
        .Field<&Everything::maybeSettings>("maybeSettings")
        .Field<&Everything::maybeMask>("maybeMask")
        .Field<&Everything::maybeRange>("maybeRange")
        .Field<&Everything::maybeOther>("maybeOther")
        .Method<&Everything::Poke>("Poke")
        .Method<&Everything::Receive>("Receive");
}

QUORVEL_TYPE(Spawner) {
    type.Base<engine::Behaviour>().Field<&Spawner::spawn>("spawn");
}
