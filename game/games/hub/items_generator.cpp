/*
 * Runs one roulette prize at a time. play() marks the prize as running, then hands it to the ball
 * spawner, shows the piñata, or turns on the timer with which update() calls generate() ten times.
 * Endings, whether normal or caused by a missing reference, go through complete(), which running_
 * lets act once per play(). reset() abandons a prize without that completion and destroys the
 * children of one shared parent, so start() must first have made that parent and handed it to the
 * spawners.
 */
#include "games/hub/items_generator.h"

#include <string>

void ItemsGenerator::start() {
    itemCounter = 0;
    timeToGenerate = 0;
    colorIndex = 0;
    isPlay = false;
    items_ = Ref<Transform>(GameObject::create("Items", transform())->transform());
    // Other components keep the callbacks below, so they hold a Ref and test it before use instead
    // of relying on a bare this.
    Ref<ItemsGenerator> self(this);
    auto done = [self] {
        if (self) self->complete();
    };
    if (Spawnballs* s = spawnballs.get()) {
        s->onCompleteCallback(done);
        s->itemsParent = items_;
    }
    if (FoodController* f = foodController.get()) {
        f->onCompleteCallback(done);
        f->itemsParent = items_;
    }
    if (TouchHandler* t = touchHandler.get())
        movedListener_ = t->touchMoved.add([self](int f, Vector2 p) {
            if (self) self->moveActualEater(f, p);
        });
}

void ItemsGenerator::onDestroy() {
    if (TouchHandler* t = touchHandler.get(); t && movedListener_ >= 0)
        t->touchMoved.remove(movedListener_);
}

void ItemsGenerator::play(int prizeType) {
    type = prizeType;
    running_ = true;
    if (type == BALLS) {
        if (Spawnballs* s = spawnballs.get()) {
            s->spawn();
        } else {
            engine::logError("ItemsGenerator on \"{}\": no spawnballs", gameObject()->name());
            // With nothing to show, the prize ends at once; otherwise the wheel would go on
            // waiting for it.
            complete();
        }
    } else if (type == PINATA) {
        if (GameObject* p = prizePinata.get()) {
            p->setActive(true);
        } else {
            engine::logError("ItemsGenerator on \"{}\": no prizePinata", gameObject()->name());
            complete();
        }
    } else {
        // Timed prizes. timeToGenerate keeps what the last run left, so the first item may come
        // sooner than TIME_GENERATOR.
        isPlay = true;
        itemCounter = 0;
    }
}

void ItemsGenerator::update() {
    if (!isPlay) return;
    timeToGenerate += Time::deltaTime();
    if (timeToGenerate < TIME_GENERATOR) return;
    // The next wait starts partly used up: a draw of 0.5 leaves 0.25 s until the next item.
    timeToGenerate = Random::range(0.0f, TIME_GENERATOR);
    generate();
    ++itemCounter;
    // generate() ran with the old count, so it sees 0 to 9 and the tenth item brings the counter
    // to 10.
    if (itemCounter >= TOTAL_ITEM) {
        isPlay = false;
        itemCounter = 0;
        // The items float on, but the wheel is free again; the rains end on their own.
        if (type == BALLON || type == ANIMALS) complete();
    }
}

GameObject* ItemsGenerator::rise(GameObject* model) {
    const float x = static_cast<float>(Random::range(-3, 3));
    Vector3 base = transform()->position();
    GameObject* g = engine::instantiate(model, {base.x + x, base.y - 5.5f, 0},
                                        engine::quaternionFromEuler({0, 0, 0}), items_.get());
    g->setActive(true);
    return g;
}

void ItemsGenerator::generate() {
    if (type == CANDIES) {
        if (FoodController* f = foodController.get()) f->RainFood(Random::range(0, 4));
        return;
    }
    GameObject* model = (type == ANIMALS ? modelBubble : modelBallon).get();
    if (!model) {
        engine::logError("ItemsGenerator on \"{}\": no {}", gameObject()->name(),
                         type == ANIMALS ? "modelBubble" : "modelBallon");
        isPlay = false;
        complete();
        return;
    }
    GameObject* g = rise(model);
    auto* b = g->getComponent<Balloon>();
    ballon = Ref<Balloon>(b);
    if (type == BALLON) {
        if (!colors.empty()) {
            // The index lives on between prizes and is wrapped before use in case the list has
            // become shorter. With four colours, ten balloons take 0 to 3 twice, then 0 and 1, and
            // the next prize begins at 2.
            colorIndex %= static_cast<int>(colors.size());
            if (b)
                b->changeColor(colors[static_cast<std::size_t>(colorIndex)],
                               static_cast<std::int16_t>(colorIndex));
            colorIndex = (colorIndex + 1) % static_cast<int>(colors.size());
        }
        return;
    }
    // ANIMALS: the five in order, twice.
    const std::size_t k = static_cast<std::size_t>(itemCounter % 5);
    // The picture sits on the template's first child. itemCounter 7 gives k = 2, the third animal;
    // a list that is too short leaves the template's own picture or sound.
    Transform* t = g->transform();
    if (t->childCount() > 0 && k < animals.size())
        if (auto* r = t->child(0)->gameObject()->getComponent<engine::SpriteRenderer>())
            r->sprite = animals[k];
    if (b && k < animalsAudio.size()) b->updateAudio(animalsAudio[k]);
}

void ItemsGenerator::complete() {
    // Once per prize: a rain, a timer and a tap may all try to end it.
    if (!running_) return;
    // Cleared before the callback, so a callback that starts another prize does not have its
    // running_ wiped here.
    running_ = false;
    if (GameObject* c = controls.get()) c->setActive(true);
    if (completeCallback) completeCallback();
}

void ItemsGenerator::PinataHit() {
    engine::Animator* a = pinataAnimator.get();
    if (!a) {
        engine::logError("ItemsGenerator on \"{}\": no pinataAnimator", gameObject()->name());
        return;
    }
    // Taps count only in a resting state, so quick tapping cannot use up several steps of
    // pinataCounter during one animation.
    const engine::AnimatorStateInfo now = a->getCurrentAnimatorStateInfo(0);
    if (!now.isName("normal") && !now.isName("brakead")) return;  // a hit or the break plays
    auto sound = [&](std::size_t i) {
        if (Audio && i < pinataAudio.size()) Audio->playOneShot(pinataAudio[i]);
    };
    if (pinataCounter < 2) {
        sound(0);
        a->play("hit");
        ++pinataCounter;
    } else if (pinataCounter == 2) {
        sound(1);
        a->play("break-transition");
        pinataCounter = 3;
        if (GameObject* p = candyPinataParticles.get()) p->setActive(true);
    } else {
        if (GameObject* p = prizePinata.get()) p->setActive(false);
        if (GameObject* p = candyPinataParticles.get()) p->setActive(false);
        pinataCounter = 0;
        a->play("normal");
        complete();
    }
}

void ItemsGenerator::changePinataAnimation(std::string pinataAnimation) {
    if (engine::Animator* a = pinataAnimator.get()) a->play(std::move(pinataAnimation));
}

void ItemsGenerator::moveActualEater(int, Vector2 touchPosition) {
    if (FoodController* f = foodController.get()) f->moveEater(touchPosition.x);
}

void ItemsGenerator::reset() {
    isPlay = false;
    itemCounter = 0;
    timeToGenerate = 0;
    // Dropped before the food and the balls are reset, so a completion they might report meanwhile
    // is ignored by complete().
    running_ = false;
    type = -1;
    if (FoodController* f = foodController.get()) f->reset();
    if (Spawnballs* s = spawnballs.get()) s->reset();
    if (GameObject* p = prizePinata.get()) p->setActive(false);
    if (GameObject* p = candyPinataParticles.get()) p->setActive(false);
    if (pinataCounter != 0) {
        pinataCounter = 0;
        changePinataAnimation("normal");
    }
    // Everything the prizes made: balloons, bubbles, food, balls, bursts.
    std::vector<GameObject*> made;
    if (Transform* box = items_.get())
        for (Transform* c : box->children())
            made.push_back(c->gameObject());
    // Destroyed from a copied list, so the parent's child list is not changed while it is being
    // walked.
    for (GameObject* g : made)
        engine::destroy(g);
    ballon = nullptr;
}

TAPLAND_REGISTER(ItemsGenerator, "ItemsGenerator") {
    using C = ItemsGenerator;
    reg.base<engine::Component>()
        .field("controls", &C::controls)
        .field("modelBallon", &C::modelBallon)
        .field("modelBubble", &C::modelBubble)
        .field("colors", &C::colors)
        .field("animals", &C::animals)
        .field("animalsAudio", &C::animalsAudio)
        .field("prizePinata", &C::prizePinata)
        .field("pinataAnimator", &C::pinataAnimator)
        .field("pinataAudio", &C::pinataAudio)
        .field("candyPinataParticles", &C::candyPinataParticles)
        .field("Audio", &C::Audio)
        .field("spawnballs", &C::spawnballs)
        .field("foodController", &C::foodController)
        .field("touchHandler", &C::touchHandler)
        .method("PinataHit", &C::PinataHit)
        .method("changePinataAnimation", &C::changePinataAnimation)
        .method("reset", &C::reset)
        .method("stop", &C::stop);
}
