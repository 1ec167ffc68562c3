namespace zelkor::data { int dataLayerVersion() { return 1; } }
