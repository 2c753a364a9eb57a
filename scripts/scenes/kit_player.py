"""The horror kit's player, shared by the kit's play scenes: `player()` gives the tree that each
scene places. It is written into every scene rather than kept as a template file because its
script registry points at the scene's own kit manager object ("GAMEMANAGER"), and a template file
can only point inside itself.

The kit finds its pieces by place as well as by reference, so the tree keeps this shape:

    Player                         PlayerController, the capsule (tag "Player", layer "Player")
      CameraShake                  the root's first child: what a jump scare shakes
        CameraHolder               its first child: ScriptManager; raised and lowered per stance
          CameraBob                the camera's idle/walk/run clips (position only)
            FallEffect             tilted by a hard landing, eased back by StabilizeKickback
              MainCamera           Camera, MouseLook (pitch here, yaw on the root)
                FallEffectWeap     the weapon side of the landing tilt
                  WeaponHolder     the held items' holder
                    Arms           the arms' idle/walk/run clips

docs/kit-player.md tells why each piece sits where it does.
"""

from scenelib import comp, obj

ROOT = "Player"
HOLDER = f"{ROOT}/CameraShake/CameraHolder"
BOB = f"{HOLDER}/CameraBob"
FALL = f"{BOB}/FallEffect"
CAMERA = f"{FALL}/MainCamera"
FALL_WEAP = f"{CAMERA}/FallEffectWeap"
WEAPON = f"{FALL_WEAP}/WeaponHolder"
ARMS = f"{WEAPON}/Arms"

# Standing eye height above the feet: the capsule's centre is 1 above them, the holder 0.9 above it.
STAND_HOLDER_Y = 0.9


def bob_clip(name, length, sway, dip):
    """A looping sway of the object it sits on: side to side by `sway`, down by `dip` twice a loop."""
    half, quarter = length / 2, length / 4
    return {"name": name, "length": length, "curves": [
        {"property": "localPosition", "interpolation": "Smooth", "keys": [
            {"time": 0, "value": [0, 0, 0]},
            {"time": quarter, "value": [sway, -dip, 0]},
            {"time": half, "value": [0, 0, 0]},
            {"time": half + quarter, "value": [-sway, -dip, 0]},
            {"time": length, "value": [0, 0, 0]}]}]}


def clips(prefix):
    return [
        bob_clip(prefix + "Idle", 3.0, 0.0, 0.006),
        bob_clip(prefix + "Walk", 1.0, 0.025, 0.035),
        bob_clip(prefix + "Run", 0.6, 0.04, 0.06),
    ]


def player(position, input_controller, rotation=(0, 0, 0)):
    """The player at `position`; `input_controller` is the scene's InputController reference."""
    arms = obj("Arms", [
        comp("Animation", clip="ArmsIdle", animations=clips("Arms"), wrapMode="Loop",
             playAutomatically=False),
    ])
    camera = obj("MainCamera", [
        comp("Camera", fieldOfView=60, nearClipPlane=0.05),
        comp("AudioListener"),
        # The effects the options menu switches on and off.
        comp("Grain", enabled=False), comp("Bloom", enabled=False),
        comp("MotionBlur", enabled=False), comp("AmbientOcclusion", enabled=False),
        # The kit's levels turn all the way round; the component's own default is +-60.
        comp("MouseLook", player=ROOT, isLocalCamera=True, smoothLook=False,
             minimumX=-360, maximumX=360),
    ], [
        obj("FallEffectWeap", [comp("StabilizeKickback", myTransform=FALL_WEAP)], [
            obj("WeaponHolder", children=[arms], position=(0.25, -0.3, 0.4)),
        ]),
    ], tag="MainCamera")
    holder = obj("CameraHolder", [
        comp("ScriptManager", m_InputController=input_controller),
    ], [
        obj("CameraBob", [
            comp("Animation", clip="CameraIdle", animations=clips("Camera"), wrapMode="Loop"),
        ], [
            obj("FallEffect", [comp("StabilizeKickback", myTransform=FALL)], [camera]),
        ]),
    ], position=(0, STAND_HOLDER_Y, 0))
    return obj(ROOT, [
        comp("CharacterController", height=2, radius=0.3, center=[0, 0, 0], slopeLimit=45,
             stepOffset=0.3, skinWidth=0.08),
        comp("PlayerController", controller=ROOT, scriptManager=f"{HOLDER}#ScriptManager",
             cameraAnimations=f"{BOB}#Animation", armsAnimations=f"{ARMS}#Animation",
             runAnimSpeed=1, walkAnimSpeed=1, groundCheckOffset=0.1, airControl=False,
             pushSpeed=2, checkDistanceMask=["Default"], playerWeapGO=WEAPON, cameraGO=HOLDER,
             fallEffect=FALL, fallEffectWeap=FALL_WEAP),
    ], [
        obj("CameraShake", children=[holder]),
    ], tag="Player", layer="Player", position=position, rotation=rotation)
