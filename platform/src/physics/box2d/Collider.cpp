/*
 * Turns a collider's outline into Box2D fixtures and keeps them on one of three hosts: the nearest
 * Body's b2Body, one static body shared by colliders without a Body, or a static body of its own
 * once it leaves the shared one. Enabling just queues the collider; attach later picks the host
 * and builds the fixtures, and detach undoes that. Changes of shape or trigger state go through
 * rebuild, which detaches and queues again, while friction, bounciness and density are written to
 * the live fixtures. After a detach the caller delivers the ended contacts.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "physics/box2d/BodyNative.h"
#include "physics/box2d/ColliderNative.h"
#include "physics/box2d/NativeAccess.h"
#include "physics/box2d/PhysicsWorldImpl.h"
#include "physics/box2d/Units.h"
#include "platform/core/Log.h"
#include "platform/physics/Body.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace {

// Box2D welds points closer than half a linear slop and cannot take slivers; such pieces (and
// circles) are too small to matter and are left out rather than handed over.
bool usablePiece(const std::vector<b2Vec2>& points) {
    constexpr float weld = 0.5f * b2_linearSlop;
    // A point counts as distinct if no earlier point lies within the weld distance, so a triangle
    // with two corners welded together counts 2 and is refused.
    int distinct = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        bool near = false;
        for (std::size_t j = 0; j < i && !near; ++j)
            near = b2DistanceSquared(points[i], points[j]) < weld * weld;
        if (!near) ++distinct;
    }
    // Sums twice the signed area: (0,0), (1,0), (0,1) gives 0 + 1 + 0 = 1 for an area of 0.5. The
    // sign follows the winding, which a mirroring scale flips, so the test takes the absolute
    // value.
    float area2 = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i)
        area2 += b2Cross(points[i], points[(i + 1) % points.size()]);
    return distinct >= 3 && std::abs(area2) > 2.0f * b2_linearSlop * b2_linearSlop;
}

// Calls call(contact) for each Box2D contact of the collider's own fixtures; its body may carry
// other colliders' fixtures too (a Body's, or the shared static body).
template <class Call>
void eachContactOf(const ColliderNative& n, Call call) {
    if (!n.b2body) return;
    for (b2ContactEdge* e = n.b2body->GetContactList(); e; e = e->next) {
        b2Contact* contact = e->contact;
        for (b2Fixture* f : {contact->GetFixtureA(), contact->GetFixtureB()}) {
            if (std::find(n.fixtures.begin(), n.fixtures.end(), f) == n.fixtures.end()) continue;
            call(*contact);
            // One matching fixture is enough; stopping here calls back once per contact.
            break;
        }
    }
}

}  // namespace

// Needs n.world, which markPending sets. Every early return comes before the host is recorded, so
// a collider that fails stays unattached and detach ignores it.
void ColliderNative::attach(Collider& c) {
    ColliderNative& n = *c.native_;
    PhysicsWorld::Impl& w = *n.world;
    Body* body = nullptr;
    // The search starts at the collider's own object and goes up, so the nearest Body wins.
    for (SceneObject* o = &c.object(); o && !body; o = o->parent()) body = o->getComponent<Body>();
    if (body && !nativeOf(*body).body) return;  // it claims us when it comes back

    ColliderOutline outline;
    std::string error;
    if (!c.outline(outline, error)) {
        c.log().error(std::string(c.kindName()) + " on " + c.object().path() + ": " + error);
        return;
    }

    // Shapes go into the body's frame: the object's scale, then its pose relative to the body's
    // object (a body has no scale). On the body's own object that pose is exactly nothing; on
    // the shared static body it is the object's world pose.
    SceneObject& o = c.object();
    const Vec2 at = o.position().xy();
    const float turn = o.rotation();
    const Vec3 scale3 = o.lossyScale();
    const Vec2 scale{scale3.x, scale3.y};
    Vec2 relativeAt;
    float relativeTurn = 0.0f;
    if (body && &body->object() != &o) {
        const SceneObject& frame = body->object();
        // The offset is turned back by the body's rotation to reach its axes. With the body at (2,
        // 0) turned 90 degrees and the collider at (2, 3), the offset (0, 3) becomes (3, 0).
        relativeAt = rotated(at - frame.position().xy(), -frame.rotation());
        relativeTurn = turn - frame.rotation();
    }
    const b2Transform worldPose(toB2(at), b2Rot(degreesToRadians(turn)));
    auto toBody = [&](Vec2 local) {
        const Vec2 scaled{local.x * scale.x, local.y * scale.y};
        if (!body) return b2Mul(worldPose, toB2(scaled));
        return toB2(relativeAt + rotated(scaled, relativeTurn));
    };

    b2Body* target = body ? nativeOf(*body).body : nullptr;
    if (!target) {
        // Made on first need and left at the origin unturned, so its local coordinates are world
        // coordinates, as toBody assumes.
        if (!w.sharedStatic) {
            b2BodyDef def;
            def.type = b2_staticBody;
            w.sharedStatic = w.world->CreateBody(&def);
        }
        target = w.sharedStatic;
    }
    b2FixtureDef fixture;
    fixture.friction = c.friction_;
    fixture.restitution = c.bounciness_;
    // A trigger gets no density, so it adds nothing to its body's mass.
    fixture.density = c.isTrigger_ ? 0.0f : c.density_;
    fixture.isSensor = c.isTrigger_;
    // The clamp keeps an out-of-range layer number inside the layer table.
    fixture.filter =
        LayerFilter::filterFor(std::clamp(o.layer(), 0, ProjectSettings::layerCount - 1));
    fixture.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);

    // A circle cannot become an ellipse, so it takes the larger scale by size: radius 0.5 under
    // scale (2, -3) becomes 1.5.
    const float radiusScale = std::max(std::abs(scale.x), std::abs(scale.y));
    for (const ColliderOutline::Circle& circle : outline.circles) {
        b2CircleShape shape;
        shape.m_p = toBody(circle.centre);
        shape.m_radius = circle.radius * radiusScale;
        // Written as a negated comparison so that a NaN radius is skipped as well.
        if (!(shape.m_radius > 0.5f * b2_linearSlop)) continue;
        fixture.shape = &shape;
        n.fixtures.push_back(target->CreateFixture(&fixture));
    }
    std::vector<b2Vec2> points;
    for (const std::vector<Vec2>& piece : outline.pieces) {
        points.clear();
        for (Vec2 p : piece) points.push_back(toBody(p));
        if (points.size() > b2_maxPolygonVertices || !usablePiece(points)) continue;
        b2PolygonShape shape;
        // Set works out the hull and its winding itself, so points mirrored by a negative scale
        // still make a valid polygon. CreateFixture copies the shape, which may therefore be a
        // local.
        shape.Set(points.data(), static_cast<int32>(points.size()));
        fixture.shape = &shape;
        n.fixtures.push_back(target->CreateFixture(&fixture));
    }
    if (n.fixtures.empty()) {
        c.log().error(std::string(c.kindName()) + " on " + o.path() + ": too small to collide");
        return;
    }

    n.b2body = target;
    n.body = body;
    n.object = &o;
    // Each attach takes a new id. leaveSharedBody keeps it, because the pairs it holds are looked
    // up by that id.
    n.id = w.nextColliderId++;
    n.heardVersion = 0;
    if (body) {
        nativeOf(*body).colliders.push_back(&c);
        body->applyMass();
    } else {
        // This pose is the reference for leaveSharedBody, which uses it to undo the world
        // placement of the shapes.
        n.lastPosition = at;
        n.lastRotation = turn;
        w.staticColliders.push_back(&c);
        o.addPoseWatcher(n);
    }
}

// Does nothing for an unattached collider. On a Body, applyMass must follow the removal, since
// destroying a fixture makes Box2D recompute the mass from densities.
void ColliderNative::detach(Collider& c) {
    ColliderNative& n = *c.native_;
    if (!n.b2body) return;
    PhysicsWorld::Impl& w = *n.world;
    if (n.body) {
        for (b2Fixture* f : n.fixtures) n.b2body->DestroyFixture(f);
        std::erase(nativeOf(*n.body).colliders, &c);
        n.body->applyMass();
    } else {
        if (n.onSharedBody()) {
            for (b2Fixture* f : n.fixtures) n.b2body->DestroyFixture(f);
        } else {
            // A body of the collider's own carries nothing else, so destroying it takes the
            // fixtures too.
            w.world->DestroyBody(n.b2body);
        }
        std::erase(w.staticColliders, &c);
        n.object->removePoseWatcher(n);
        if (n.moved) std::erase(w.movedStatics, &n);
        n.moved = false;
    }
    n.fixtures.clear();
    n.b2body = nullptr;
    n.body = nullptr;
}

bool ColliderNative::onSharedBody() const {
    // The first test matters: with no shared body made yet, an unattached collider would otherwise
    // compare null with null.
    return b2body && b2body == world->sharedStatic;
}

// Moves the fixtures to a static body placed at the given pose, since moving the shared one would
// shift every collider on it. A circle centred at (6, 1) and attached at (5, 0) unturned becomes
// (1, 1) locally; a new body at (8, 0) then puts it at (9, 1).
void ColliderNative::leaveSharedBody(Vec2 position, float rotation) {
    PhysicsWorld::Impl& w = *world;
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = toB2(position);
    def.angle = degreesToRadians(rotation);
    b2Body* own = w.world->CreateBody(&def);
    // The shapes as attached, back in the collider's own frame: its pose and layer at attach
    // time stay what they were, as for a collider that had its own body from the start.
    const b2Transform attachedAt(toB2(lastPosition), b2Rot(degreesToRadians(lastRotation)));
    // What rests on it wakes, as for a teleported body, or it would hang in the air.
    eachContactOf(*this, [](b2Contact& contact) {
        contact.GetFixtureA()->GetBody()->SetAwake(true);
        contact.GetFixtureB()->GetBody()->SetAwake(true);
    });
    // The hold spans the whole swap, because destroying each old fixture ends its Box2D contacts
    // although the collider itself stays.
    world->contacts.holdPairsOf(id);
    std::vector<b2Fixture*> moved;
    for (b2Fixture* f : fixtures) {
        b2FixtureDef def;
        def.friction = f->GetFriction();
        def.restitution = f->GetRestitution();
        def.density = f->GetDensity();
        def.isSensor = f->IsSensor();
        def.filter = f->GetFilterData();
        def.userData = f->GetUserData();
        // Both shapes are declared outside the branches because def.shape points at one of them
        // until CreateFixture has copied it.
        b2CircleShape circle;
        b2PolygonShape polygon;
        if (f->GetType() == b2Shape::e_circle) {
            circle = *static_cast<const b2CircleShape*>(f->GetShape());
            circle.m_p = b2MulT(attachedAt, circle.m_p);
            def.shape = &circle;
        } else {
            polygon = *static_cast<const b2PolygonShape*>(f->GetShape());
            for (int32 i = 0; i < polygon.m_count; ++i) {
                polygon.m_vertices[i] = b2MulT(attachedAt, polygon.m_vertices[i]);
                // Normals are directions, so they are turned but not shifted.
                polygon.m_normals[i] = b2MulT(attachedAt.q, polygon.m_normals[i]);
            }
            polygon.m_centroid = b2MulT(attachedAt, polygon.m_centroid);
            def.shape = &polygon;
        }
        moved.push_back(own->CreateFixture(&def));
        b2body->DestroyFixture(f);
    }
    world->contacts.releaseHold();
    fixtures = std::move(moved);
    b2body = own;
}

// May be called many times between steps; the flag puts the collider in the list once, and no
// Box2D work happens here.
void ColliderNative::poseMayHaveChanged(SceneObject&) {
    if (moved) return;
    moved = true;
    world->movedStatics.push_back(this);
}

void ColliderNative::markPending(Collider& c) {
    ColliderNative& n = *c.native_;
    if (!n.world) n.world = &PhysicsWorld::of(c.scene()).impl();
    n.world->pendingColliders.mark(c, n.pending);
}

void ColliderNative::unmarkPending(Collider& c) {
    ColliderNative& n = *c.native_;
    if (n.world) n.world->pendingColliders.unmark(c, n.pending);
}

void ColliderNative::refilter(Collider& c) {
    // Asks Box2D to check the pairs again with the filter data the fixtures already have; it does
    // not assign new data.
    for (b2Fixture* f : c.native_->fixtures) f->Refilter();
}

Collider::Collider() : native_(std::make_unique<ColliderNative>()) {}

Collider::~Collider() {
    // The world is set on the first markPending, so a collider that was never queued has nothing
    // to undo.
    if (!native_->world) return;
    ColliderNative::unmarkPending(*this);
    if (native_->attached()) {
        ColliderNative::detach(*this);
        native_->world->contacts.deliverDetached();
    }
}

void Collider::onEnable() {
    ColliderNative::markPending(*this);
}

void Collider::onDisable() {
    // Comes before the attached test, since a collider can be queued without being attached and
    // must not be built while off.
    ColliderNative::unmarkPending(*this);
    if (!native_->attached()) return;
    ColliderNative::detach(*this);
    native_->world->contacts.deliverDetached();
}

void Collider::rebuild() {
    // A disabled collider needs no work: enabling it later builds the fixtures from the current
    // fields.
    if (!isActiveAndEnabled() || !native_->world) return;
    if (native_->attached()) {
        ColliderNative::detach(*this);
        native_->world->contacts.deliverDetached();
    }
    ColliderNative::markPending(*this);
}

Body* Collider::attachedBody() const {
    // Null both for an unattached collider and for one on a static body without a Body; isInWorld
    // tells them apart.
    return native_->body;
}
bool Collider::isInWorld() const {
    return native_->attached();
}

void Collider::setTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    rebuild();
}

void Collider::setFriction(float friction) {
    friction_ = friction;
    for (b2Fixture* f : native_->fixtures) f->SetFriction(friction);
    // Box2D stores the mixed friction in a contact when it is made, so contacts that already exist
    // must be reset to use the new value.
    eachContactOf(*native_, [](b2Contact& contact) { contact.ResetFriction(); });
}

void Collider::setBounciness(float bounciness) {
    bounciness_ = bounciness;
    for (b2Fixture* f : native_->fixtures) f->SetRestitution(bounciness);
    eachContactOf(*native_, [](b2Contact& contact) { contact.ResetRestitution(); });
}

void Collider::setDensity(float density) {
    density_ = density;
    // A trigger's fixtures stay at density 0; the stored value takes effect when setTrigger(false)
    // rebuilds them.
    if (isTrigger_) return;
    for (b2Fixture* f : native_->fixtures) f->SetDensity(density);
    // SetDensity alone leaves the body's mass unchanged until it is recomputed.
    if (native_->body) native_->body->applyMass();
}

void Collider::setOffset(Vec2 offset) {
    offset_ = offset;
    // The offset is part of the shapes' geometry, so new fixtures are needed.
    rebuild();
}

}  // namespace platform
