// The shared window layer grows here.
namespace zelkor::app {
int appLayerVersion() { return 1; }
}
